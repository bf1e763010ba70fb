// The server killed without warning while takers score: after a restart the database is whole
// and holds every score the server confirmed. CI runs a few cycles; `make soak` runs 50.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "support/server/ProgramRun.h"
#include "support/server/TemporaryFolder.h"
#include "support/server/TestClient.h"

namespace orvane::server {
namespace {

using testing::Outcome;
using testing::RunProgram;
using testing::ServingProgram;
using testing::TemporaryFolder;
using testing::TestClient;

constexpr int kTakers = 4;

int Cycles() {
  const char* cycles = std::getenv("ORVANE_CRASH_CYCLES");
  return cycles != nullptr ? std::max(1, std::atoi(cycles)) : 3;
}

// What SQLite alone reads from the file: its integrity check and every custom score.
struct DatabaseState {
  std::string integrity;
  std::set<std::string> scores;
};

DatabaseState ReadDatabase(const std::string& path) {
  DatabaseState state;
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return state;
  }
  auto each = [database](const char* sql, auto&& row) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
      row(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
  };
  each("PRAGMA integrity_check", [&](const char* text) { state.integrity += text; });
  each("SELECT score FROM scores", [&](const char* text) { state.scores.insert(text); });
  sqlite3_close(database);
  return state;
}

TEST(CrashSafetyTest, EveryConfirmedScoreSurvivesAKillUnderLoad) {
  TemporaryFolder folder;
  const std::string database = folder.File("exam.db");
  const Outcome made = RunProgram("init --db '" + database + "'");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // One account per taker: each attempt is one user's, and a user signed in twice would fence
  // his older sign-in off.
  for (int taker = 0; taker < kTakers; ++taker) {
    ASSERT_EQ(RunProgram("user add taker" + std::to_string(taker) + " --group Students --db '" +
                             database + "'",
                         "taker pass\\n")
                  .exitCode,
              0);
  }
  std::ofstream(folder.File("quiz.txt")) << "{HEADER}|Quiz|0\nq1|One?|1|1|1||a|b||||0|0|0|\n";
  ASSERT_EQ(RunProgram("test import '" + folder.File("quiz.txt") +
                       "' --id quiz --groups Students --db '" + database + "'")
                .exitCode,
            0);

  std::set<std::string> confirmed;
  for (int cycle = 0; cycle < Cycles(); ++cycle) {
    ServingProgram server(database, folder.File("server-" + std::to_string(cycle) + ".log"));
    ASSERT_NE(server.Port(), 0) << server.Log();
    std::vector<std::unique_ptr<TestClient>> takers;
    for (int taker = 0; taker < kTakers; ++taker) {
      auto client = std::make_unique<TestClient>(server.Port());
      client->Request("Init");
      ASSERT_EQ(
          client->Request("Login", "PC/taker" + std::to_string(taker), "taker pass").RequestCC,
          "Status->LoginSuccess");
      takers.push_back(std::move(client));
    }
    std::mutex confirmedLock;
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    for (int taker = 0; taker < kTakers; ++taker) {
      threads.emplace_back([&, taker] {
        for (int n = 0;; ++n) {
          const std::string score = "cycle " + std::to_string(cycle) + " taker " +
                                    std::to_string(taker) + " #" + std::to_string(n);
          ++sent;
          // Each score ends its attempt, so the next one is of a test opened again.
          if (takers[taker]->Request("GetTest", "quiz").RequestCC != "TestData" ||
              takers[taker]->Request("TestScoreCustom", "quiz", score).RequestCC != "Score->OK") {
            return;  // the server is gone
          }
          const std::lock_guard lock(confirmedLock);
          confirmed.insert(score);
        }
      });
    }
    // Killed while the scores come in, at a moment that differs from cycle to cycle.
    while (sent < 40 + 13 * cycle) std::this_thread::yield();
    server.Stop(SIGKILL);
    for (std::thread& thread : threads) thread.join();

    const DatabaseState state = ReadDatabase(database);
    EXPECT_EQ(state.integrity, "ok") << "cycle " << cycle;
    for (const std::string& score : confirmed) {
      EXPECT_TRUE(state.scores.contains(score)) << "cycle " << cycle << ": lost '" << score << "'";
    }
  }
  EXPECT_GT(confirmed.size(), 0u);
}

}  // namespace
}  // namespace orvane::server
