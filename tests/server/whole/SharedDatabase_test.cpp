#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/quiz/QuestionProgress.h"

#include "support/server/PostgresTestSchema.h"
#include "support/server/ProgramRun.h"
#include "support/server/TemporaryFolder.h"
#include "support/server/TestClient.h"

namespace orvane::server {
namespace {

using testing::PostgresTestSchema;
using testing::RunProgram;
using testing::ServingProgram;
using testing::TemporaryFolder;
using testing::TestClient;

// The operator's way to several processes on one PostgreSQL database: the same [store] url in
// each process's config file, init once, then every command and every process on it.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PostgresTestSchema::ClusterUri().empty()) GTEST_SKIP() << PostgresTestSchema::kNoCluster;
    schema = std::make_unique<PostgresTestSchema>();
  }

  /// The config file of one process, with a control socket of its own in the test's folder.
  std::string Config(const std::string& name) {
    const std::string path = folder.File(name + ".toml");
    std::ofstream(path) << "control_socket = \"" << folder.File(name + ".control")
                        << "\"\n[store]\nurl = \"" << schema->Uri() << "\"\n";
    return path;
  }

  static std::string With(const std::string& config) { return " --config '" + config + "'"; }

  /// Students with one password, added to the shared database.
  static void AddStudents(const std::string& config, const std::vector<std::string>& users) {
    for (const std::string& user : users) {
      ASSERT_EQ(
          RunProgram("user add " + user + " --group Students" + With(config), "s3cret pass\\n")
              .exitCode,
          0);
    }
  }

  /// Three processes serving the shared database, each with a config file of its own.
  void StartThreeProcesses() {
    for (const char* name : {"one", "two", "three"}) {
      processes.push_back(std::make_unique<ServingProgram>(
          folder.File("unused.db"), folder.File(std::string(name) + ".log"), Config(name)));
      ASSERT_NE(processes.back()->Port(), 0) << processes.back()->Log();
    }
  }

  static std::string SignIn(TestClient& client, const std::string& user,
                            const std::string& password) {
    client.Request("Init");
    return client.Request("Login", "PC/" + user, password).RequestCC;
  }

  TemporaryFolder folder;
  std::unique_ptr<PostgresTestSchema> schema;
  std::vector<std::unique_ptr<ServingProgram>> processes;
};

TEST_F(SharedDatabaseTest, InitFillsItOnceAndEveryProcessServesItsAccounts) {
  const std::string first = Config("first");
  const std::string second = Config("second");
  const auto created = RunProgram("init" + With(first));
  ASSERT_EQ(created.exitCode, 0) << created.output;
  EXPECT_NE(created.output.find("Admin  (Administrators)  password: "), std::string::npos);
  const auto again = RunProgram("init" + With(second));
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("has users already; init only fills an empty one"), std::string::npos)
      << again.output;
  ASSERT_EQ(RunProgram("user add carol --group Students" + With(first), "s3cret pass\\n").exitCode,
            0);

  ServingProgram one(folder.File("unused.db"), folder.File("first.log"), first);
  ServingProgram two(folder.File("unused.db"), folder.File("second.log"), second);
  ASSERT_NE(one.Port(), 0) << one.Log();
  ASSERT_NE(two.Port(), 0) << two.Log();
  EXPECT_NE(one.Log().find("serving PostgreSQL postgresql://"), std::string::npos) << one.Log();

  TestClient onFirst(one.Port());
  TestClient onSecond(two.Port());
  EXPECT_EQ(SignIn(onFirst, "carol", "s3cret pass"), "Status->LoginSuccess");
  EXPECT_EQ(SignIn(onSecond, "carol", "s3cret pass"), "Status->LoginSuccess");
  // An account added while both serve is known to both at once.
  ASSERT_EQ(RunProgram("user add dave --group Students" + With(second), "d4ve pass\\n").exitCode,
            0);
  TestClient dave(one.Port());
  EXPECT_EQ(SignIn(dave, "dave", "d4ve pass"), "Status->LoginSuccess");
  EXPECT_EQ(RunProgram("backup copy.db" + With(first)).exitCode, 1);
}

// Chat reaches the members of a channel whichever process each is connected to, in one order,
// and a process that dies takes only its own members out of the channel.
TEST_F(SharedDatabaseTest, ClientsOfThreeProcessesChatInOneChannel) {
  const std::string config = Config("shared");
  ASSERT_EQ(RunProgram("init" + With(config)).exitCode, 0);
  ASSERT_NO_FATAL_FAILURE(AddStudents(config, {"carol", "dave", "erin"}));
  ASSERT_NO_FATAL_FAILURE(StartThreeProcesses());
  TestClient carol(processes[0]->Port());
  TestClient dave(processes[1]->Port());
  TestClient erin(processes[2]->Port());
  ASSERT_EQ(SignIn(carol, "carol", "s3cret pass"), "Status->LoginSuccess");
  ASSERT_EQ(SignIn(dave, "dave", "s3cret pass"), "Status->LoginSuccess");
  ASSERT_EQ(SignIn(erin, "erin", "s3cret pass"), "Status->LoginSuccess");

  carol.Post("Chat->GetUserList", "Lobby");
  ASSERT_EQ(carol.NextLine(), "Chat->UserList [Lobby] carol,carol|1");
  dave.Post("Chat->GetUserList", "Lobby");
  ASSERT_EQ(dave.NextLine(), "Chat->UserList [Lobby] carol,carol|1,dave|2");
  ASSERT_EQ(carol.NextLine(), "Chat->AddUser [Lobby.dave.carol] 2");
  erin.Post("Chat->GetUserList", "Lobby");
  ASSERT_EQ(erin.NextLine(), "Chat->UserList [Lobby] carol,carol|1,dave|2,erin|3");
  EXPECT_EQ(carol.NextLine(), "Chat->AddUser [Lobby.erin.carol] 3");
  EXPECT_EQ(dave.NextLine(), "Chat->AddUser [Lobby.erin.dave] 3");

  // Lines sent at once from two processes reach each member once.
  carol.Post("ChatData", "Lobby.carol.", "from one");
  erin.Post("ChatData", "Lobby.erin.", "from three");
  EXPECT_THAT((std::vector<std::string>{dave.NextLine(), dave.NextLine()}),
              ::testing::UnorderedElementsAre("ChatData [Lobby.carol.dave] from one",
                                              "ChatData [Lobby.erin.dave] from three"));
  EXPECT_EQ(carol.NextLine(), "ChatData [Lobby.erin.carol] from three");
  EXPECT_EQ(erin.NextLine(), "ChatData [Lobby.carol.erin] from one");

  // The second process dies: its member leaves the channel for the others.
  processes[1]->Stop(SIGKILL);
  EXPECT_EQ(carol.NextLine(), "Chat->RemoveUser [Lobby.dave.carol]");
  EXPECT_EQ(erin.NextLine(), "Chat->RemoveUser [Lobby.dave.erin]");
}

// Lines that start with the prefix, among the next `count` the client gets.
std::vector<std::string> NextStartingWith(TestClient& client, int count,
                                          const std::string& prefix) {
  std::vector<std::string> lines;
  for (int read = 0; read < count; ++read) {
    std::string line = client.NextLine();
    if (line.starts_with(prefix)) lines.push_back(std::move(line));
  }
  return lines;
}

// An exam on three processes: the administrator on the first watches the test and the help
// desk and hears of takers on all three; the second dies while its takers score, losing no
// score it confirmed, and its takers go on on the others, the saved session resumed.
TEST_F(SharedDatabaseTest, ThreeProcessesServeOneExamAndOneDiesMidway) {
  const std::string config = Config("shared");
  const auto created = RunProgram("init" + With(config));
  ASSERT_EQ(created.exitCode, 0) << created.output;
  std::smatch admin;
  ASSERT_TRUE(
      std::regex_search(created.output, admin, std::regex(R"(Admin  \(\w+\)  password: (\S+))")));
  std::ofstream(folder.File("quiz.txt"))
      << "{HEADER}|Quiz|0\nq1|One?|1|1|1||a|b||||0|0|0|\nq2|Two?|1|1|1||a|b||||0|0|0|\n";
  ASSERT_EQ(RunProgram("test import '" + folder.File("quiz.txt") + "' --id quiz --groups Students" +
                       With(config))
                .exitCode,
            0);
  const std::vector<std::string> takers{"carol", "dave", "frank", "erin"};
  ASSERT_NO_FATAL_FAILURE(AddStudents(config, takers));
  ASSERT_NO_FATAL_FAILURE(StartThreeProcesses());

  TestClient watcher(processes[0]->Port());
  ASSERT_EQ(SignIn(watcher, "Admin", admin[1].str()), "Status->LoginSuccess");
  watcher.Post("AdminListenTest", "quiz");
  watcher.Post("HelpDesk->Connect");
  // carol on the first process, dave and frank on the second, erin on the third.
  const int onProcess[] = {0, 1, 1, 2};
  std::vector<std::unique_ptr<TestClient>> clients;
  for (std::size_t taker = 0; taker < takers.size(); ++taker) {
    clients.push_back(std::make_unique<TestClient>(processes[onProcess[taker]]->Port()));
    TestClient& client = *clients.back();
    ASSERT_EQ(SignIn(client, takers[taker], "s3cret pass"), "Status->LoginSuccess");
    ASSERT_EQ(client.Request("GetTest", "quiz").RequestCC, "TestData");
    QuestionProgress progress;
    progress.position = 1;
    progress.statement = "One?";
    progress.answer = "answer of " + takers[taker];
    progress.uniqID = "q1";
    progress.weight = 1;
    client.Post("Question#", progress.Param(), progress.Data());
  }
  // Each taker is added to the view and then on question 1, from whichever process.
  const std::vector<std::string> seen =
      NextStartingWith(watcher, 2 * static_cast<int>(takers.size()), "AdminListenData");
  for (const std::string& user : takers) {
    EXPECT_THAT(seen, ::testing::Contains("AdminListenData [UserAdd] " + user + "||||||||||"));
    EXPECT_THAT(seen,
                ::testing::Contains(::testing::StartsWith("AdminListenData [UserUpdate] " + user +
                                                          "||1||One?||answer of " + user)));
  }
  clients[3]->Post("HelpDesk");
  EXPECT_EQ(watcher.NextLine(), "HelpDesk->Data [AddUser] erin||||quiz||0");

  // frank saves his session; dave scores again and again while his process is killed.
  ASSERT_EQ(clients[2]->Request("Session->Save").RequestCC, "SessionSave->OK");
  std::set<std::string> confirmed;
  std::atomic<int> sent{0};
  std::thread scoring([&] {
    for (int n = 0;; ++n) {
      const std::string score = "dave #" + std::to_string(n);
      ++sent;
      // Each score ends its attempt, so the next one is of a test opened again.
      if (clients[1]->Request("GetTest", "quiz").RequestCC != "TestData" ||
          clients[1]->Request("TestScoreCustom", "quiz", score).RequestCC != "Score->OK") {
        return;
      }
      confirmed.insert(score);
    }
  });
  while (sent < 20) std::this_thread::yield();
  processes[1]->Stop(SIGKILL);
  scoring.join();
  ASSERT_FALSE(confirmed.empty());
  const auto scores = RunProgram("score list dave" + With(config));
  for (const std::string& score : confirmed) {
    EXPECT_NE(scores.output.find(score), std::string::npos) << "lost '" << score << "'";
  }

  // frank signs in again on the third process and goes on where he saved.
  TestClient again(processes[2]->Port());
  ASSERT_EQ(SignIn(again, "frank", "s3cret pass"), "Status->LoginSuccess");
  const CommandMessage test = again.Request("GetTest", "quiz");
  EXPECT_EQ(test.RequestCC, "TestData");
  EXPECT_EQ(test.RequestParam, "1") << "no saved session offered";
  const CommandMessage session = again.Request("GetSession");
  EXPECT_EQ(session.RequestCC, "SessionData");
  EXPECT_NE(session.RequestData.find("answer of frank"), std::string::npos) << session.RequestData;
}

}  // namespace
}  // namespace orvane::server
