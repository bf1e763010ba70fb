// What a durable score or session commit costs. The server's store commits each score and each
// session save with synchronous = FULL before it answers "Score->OK" / "SessionSave->OK", so a
// power cut cannot roll back what a student was told is kept. Beside it, in the same run and
// on the same disk: a bare SQLite loop inserting one row per transaction into a table of the
// same shape with the same pragmas (the least any SQLite store must do for one durable commit),
// and the same loop at synchronous = NORMAL (what FULL costs). Databases live in a temporary
// folder under TMPDIR, which should be on the disk the server would use.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "RatioReporter.h"
#include "server/store/SqliteStore.h"

namespace {

constexpr const char* kBaselineName = "BM_BareInsertFull";

/// A fresh folder for one benchmark's database, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

void Execute(sqlite3* database, const char* sql) {
  if (sqlite3_exec(database, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(database));
  }
}

/// The bare loop: one prepared insert, one transaction per row, as the server's pragmas set.
void BareInsertLoop(benchmark::State& state, const char* synchronous) {
  TemporaryFolder folder;
  sqlite3* database = nullptr;
  if (sqlite3_open(folder.File("bare.db").c_str(), &database) != SQLITE_OK) {
    state.SkipWithError("cannot open the database");
    sqlite3_close(database);
    return;
  }
  Execute(database, "PRAGMA journal_mode = WAL");
  Execute(database, synchronous);
  Execute(database,
          "CREATE TABLE scores (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL, test_id TEXT "
          "NOT NULL, test_name TEXT NOT NULL, score TEXT NOT NULL)");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database,
                     "INSERT INTO scores (user_name, test_id, test_name, score) VALUES ('taker1', "
                     "'demo-arithmetic', 'Arithmetic', '5/5')",
                     -1, &insert, nullptr);
  for (auto _ : state) {
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(database);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_BareInsertFull(benchmark::State& state) {
  BareInsertLoop(state, "PRAGMA synchronous = FULL");
}
BENCHMARK(BM_BareInsertFull)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareInsertNormal(benchmark::State& state) {
  BareInsertLoop(state, "PRAGMA synchronous = NORMAL");
}
BENCHMARK(BM_BareInsertNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The server's store over a fresh database with one student and one test.
struct StoreFixture {
  StoreFixture() : store(folder.File("orvane.db")) {
    store.AddGroup({"Students", "0,0,0", "Takes tests"});
    store.AddUser({"taker1", "Taker 1", "Students", ""});
    store.PutTest({"demo-arithmetic", "Arithmetic", "{TESTID}|demo-arithmetic\r\n", false});
  }
  TemporaryFolder folder;
  orvane::server::SqliteStore store;
};

void BM_RecordScore(benchmark::State& state) {
  StoreFixture fixture;
  const orvane::server::ScoreRecord score{"taker1", "demo-arithmetic", "Arithmetic",
                                          "5/5",    "Score",           "5/5"};
  for (auto _ : state) fixture.store.RecordScore(score);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RecordScore)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveSession(benchmark::State& state) {
  StoreFixture fixture;
  // A session of a short test: where the student is, three variables, four answers. Each save
  // differs from the one before, as a student's do: SQLite writes nothing for a row rewritten
  // with the same bytes, so a repeated text would commit without reaching the disk.
  const std::string answers =
      "\r\n|:|hints=1|:|clock=elapsed\r\n{ORDER}|q1,q2,q3,q4\r\nA|5|1|False\r\nA|42|2|False\r\n"
      "A||3|True\r\nA|100|4|False";
  std::int64_t saves = 0;
  for (auto _ : state) {
    ++saves;
    const std::string session = "CurQuestion=" + std::to_string(saves % 4 + 1) +
                                ";Saves=" + std::to_string(saves) + answers;
    if (fixture.store.SaveSession("taker1", "demo-arithmetic", session) !=
        orvane::server::StoreStatus::Ok) {
      state.SkipWithError("the session was not saved");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SaveSession)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("items_per_second", kBaselineName,
                                        "a bare FULL insert loop", "commits/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
