/*
 * Runs the server program's command line through RunProgram against a fresh database in a
 * temporary folder, checking each command's exit code and printed output. Effects are then
 * confirmed either by reading the SQLite file directly or by logging in through a ServerHarness
 * that serves the same file. Every command gets the fixture's quoted --db option appended, so all
 * of them work on that one database. Parameterised refusal cases require a nonzero exit, a stated
 * reason and an unchanged user list. The operator commands are tested against a harness already
 * serving the database, and once with no server running.
 */
#include "server/app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "server/store/SqliteStore.h"
#include "support/server/ProgramRun.h"
#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::Outcome;
using testing::RunProgram;
using testing::ServerHarness;
using testing::TemporaryFolder;

// On an empty database with the schema, as if made by hand; init's own accounts are tested
// apart.
class CommandLineTest : public ::testing::Test {
 protected:
  // Opening the store on the path and dropping it at once leaves a database file with the schema
  // before any command runs.
  CommandLineTest() { SqliteStore{database}; }
  // The leading space lets the result be appended straight after a command, and the quotes keep a
  // path with spaces as one argument, e.g. " --db '/tmp/x/cli.db'".
  std::string Db() const { return " --db '" + database + "'"; }

  TemporaryFolder folder;
  // Members are initialised in declaration order, so folder exists before File is called on it
  // here.
  std::string database = folder.File("cli.db");
};

TEST_F(CommandLineTest, UserAddedWithPasswordOnStandardInputCanLogIn) {
  ASSERT_EQ(RunProgram("group add Students --permissions 0,0,0" + Db()).exitCode, 0);
  // The second argument is standard input; the login below succeeds with "s3cret pass", so only
  // the first line becomes the password.
  auto added = RunProgram("user add carol --group Students --alias 'Carol C'" + Db(),
                          "s3cret pass\\nignored second line\\n");
  ASSERT_EQ(added.exitCode, 0) << added.output;
  // The command's output must not echo the password back.
  EXPECT_EQ(added.output.find("s3cret"), std::string::npos);

  auto listed = RunProgram("user list" + Db());
  // One line per user: name, group and alias separated by tabs.
  EXPECT_EQ(listed.output, "carol\tStudents\tCarol C\n");

  // Only the Argon2id hash is stored.
  sqlite3* raw = nullptr;
  // The file is opened directly, bypassing the store, so the test sees the raw column as written.
  sqlite3_open(database.c_str(), &raw);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "SELECT password_hash FROM users", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(raw);
  // rfind with position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);

  // An empty configuration with this database, so the server sees exactly what the commands wrote.
  ServerHarness harness({}, database);
  auto client = harness.Connect();
  client->Request("Init");
  auto login = client->Request("Login", "PC/carol", "s3cret pass");
  EXPECT_EQ(login.RequestCC, "Status->LoginSuccess");
  // The login reply parameter carries group, user and the group's permissions, joined by bars.
  EXPECT_EQ(login.RequestParam, "Students|carol|0,0,0");
}

TEST_F(CommandLineTest, PasswdReplacesThePasswordAndRemoveDeletesTheUser) {
  RunProgram("group add Staff --permissions 1,0,0 --auth 'All of it'" + Db());
  RunProgram("user add dave --group Staff" + Db(), "first\\n");
  ASSERT_EQ(RunProgram("user passwd dave" + Db(), "second\\n").exitCode, 0);
  {
    // The harness lives only in this block, so it is destroyed before the commands below run.
    ServerHarness harness({}, database);
    auto client = harness.Connect();
    EXPECT_EQ(client->Request("Login", "PC/dave", "first").RequestCC, "Error->LoginFailed");
    EXPECT_EQ(client->Request("Login", "PC/dave", "second").RequestCC, "Status->LoginSuccess");
  }
  // Group lines carry name, permissions and the --auth text.
  EXPECT_EQ(RunProgram("group list" + Db()).output, "Staff\t1,0,0\tAll of it\n");
  EXPECT_EQ(RunProgram("user remove dave" + Db()).exitCode, 0);
  // After removal the list is empty, not even a trailing newline.
  EXPECT_EQ(RunProgram("user list" + Db()).output, "");
}

TEST_F(CommandLineTest, ImportedTestIsListedForItsGroups) {
  RunProgram("group add Students --permissions 0,0,0" + Db());
  RunProgram("group add Staff --permissions 1,0,0" + Db());
  RunProgram("user add erin --group Students" + Db(), "pw\\n");
  const std::string file = folder.File("quiz.txt");
  // A header line with the title, then one question line.
  std::ofstream(file) << "{HEADER}|Weekly Quiz|0\nq1|One?|1|1|1||a|b||||0|0|0|\n";
  auto imported =
      RunProgram("test import '" + file + "' --id week-1 --groups Students,Staff" + Db());
  ASSERT_EQ(imported.exitCode, 0) << imported.output;
  // The printed confirmation names both the --id value and the title read from the header.
  EXPECT_EQ(imported.output, "Imported test week-1 (Weekly Quiz)\n");

  ServerHarness harness({}, database);
  auto client = harness.Connect();
  auto login = client->Request("Login", "PC/erin", "pw");
  // The login reply lists the tests open to the user's group as "id|title"; erin is in Students,
  // one of the two groups given.
  EXPECT_EQ(login.RequestData, "week-1|Weekly Quiz");
  // The served document has CRLF line endings and a {TESTID} line added with the imported id.
  EXPECT_EQ(client->Request("GetTest", "week-1").RequestData,
            "{HEADER}|Weekly Quiz|0\r\nq1|One?|1|1|1||a|b||||0|0|0|\r\n{TESTID}|week-1\r\n");
}

TEST_F(CommandLineTest, ImportedPictureIsServedUnderItsFileName) {
  RunProgram("group add Students --permissions 0,0,0" + Db());
  RunProgram("user add erin --group Students" + Db(), "pw\\n");
  // The explicit length of 8 keeps the embedded NUL, which the const char* constructor alone would
  // stop at.
  const std::string bytes("\x89PNG\r\n\0\xff", 8);
  // Binary mode keeps the \r\n bytes from being translated on write.
  std::ofstream(folder.File("logo.png"), std::ios::binary) << bytes;
  auto imported = RunProgram("picture import '" + folder.File("logo.png") + "'" + Db());
  ASSERT_EQ(imported.exitCode, 0) << imported.output;
  EXPECT_EQ(imported.output, "Imported picture logo.png\n");
  // This question names the imported picture, and the file has no header and is imported without
  // --id, yet the import still has to succeed.
  std::ofstream(folder.File("logo-quiz.txt"))
      << "q1|Whose logo?|1|1|1|logo.png|Ours|Theirs||||0|0|0|\n";
  ASSERT_EQ(
      RunProgram("test import '" + folder.File("logo-quiz.txt") + "' --groups Students" + Db())
          .exitCode,
      0);

  ServerHarness harness({}, database);
  auto client = harness.Connect();
  client->Request("Login", "PC/erin", "pw");
  auto picture = client->Request("GetImage", "logo.png");
  // The reply parameter is the file name followed by its size in bytes.
  EXPECT_EQ(picture.RequestParam, "logo.png 8");
  EXPECT_EQ(picture.RequestData, bytes);
}

TEST_F(CommandLineTest, ScoreListShowsTheUsersGradebook) {
  RunProgram("group add Students --permissions 0,0,0" + Db());
  RunProgram("user add erin --group Students" + Db(), "pw\\n");
  RunProgram("user add finn --group Students" + Db(), "pw\\n");
  const std::string file = folder.File("quiz.txt");
  std::ofstream(file) << "{HEADER}|Weekly Quiz|0\nq1|One?|1|4|1||a|b||||0|0|0|\n";
  RunProgram("test import '" + file + "' --id week-1 --groups Students" + Db());
  {
    ServerHarness harness({}, database);
    auto client = harness.Connect();
    client->Request("Login", "PC/erin", "pw");
    client->Request("GetTest", "week-1");
    // The client's reported score is accepted with Score->OK even though the server records its
    // own grade.
    EXPECT_EQ(client->Request("TestScore", "week-1", "3/4").RequestCC, "Score->OK");
  }
  // No answer was reported before the score, so the grade of record is the server's 0/4.
  EXPECT_EQ(RunProgram("score list erin" + Db()).output, "week-1\tWeekly Quiz\t0/4\tTestScore\n");
  // With --numbered each line starts with a row number and a date and time, names the user, and
  // ends with the client's own claim.
  EXPECT_THAT(
      RunProgram("score list erin --numbered" + Db()).output,
      // What the client claimed stands beside it.
      ::testing::MatchesRegex("1\t[-0-9]+ [:0-9]+\terin\tweek-1\tWeekly Quiz\t0/4\tTestScore"
                              "\tthe client sent 3/4\n"));
  // A user without any scores gets empty output.
  EXPECT_EQ(RunProgram("score list finn" + Db()).output, "");
}

// One refused command: name becomes the test's name, arguments and input are handed to RunProgram,
// and complaint is a substring the output must contain.
struct RefusedCommand {
  const char* name;
  const char* arguments;
  const char* input;
  const char* complaint;
};

class CommandLineRefusalTest : public CommandLineTest,
                               public ::testing::WithParamInterface<RefusedCommand> {};

// Every case starts from one group and one user, taken, whose alias is empty.
TEST_P(CommandLineRefusalTest, FailsWithAReasonAndChangesNothing) {
  RunProgram("group add Students --permissions 0,0,0" + Db());
  RunProgram("user add taken --group Students" + Db(), "pw\\n");
  auto outcome = RunProgram(std::string(GetParam().arguments) + Db(), GetParam().input);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(outcome.output.find(GetParam().complaint), std::string::npos) << outcome.output;
  // The list must still hold just taken, proving the refused command wrote nothing.
  EXPECT_EQ(RunProgram("user list" + Db()).output, "taken\tStudents\t\n");
}

// DuplicateUser adds TAKEN while taken exists, so the name clash is caught regardless of letter
// case; NoPasswordLine gives an empty standard input.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineRefusalTest,
    ::testing::Values(
        RefusedCommand{"EmptyPassword", "user add frank --group Students", "\\n",
                       "The password may not be empty"},
        RefusedCommand{"NoPasswordLine", "user add frank --group Students", "",
                       "first line of standard input"},
        RefusedCommand{"UnknownGroup", "user add frank --group Nobody", "pw\\n",
                       "There is no group Nobody"},
        RefusedCommand{"DuplicateUser", "user add TAKEN --group Students", "pw\\n",
                       "exists already"},
        RefusedCommand{"BadPermissions", "group add X --permissions yes", "",
                       "Permissions must be numbers"},
        RefusedCommand{"PasswdUnknownUser", "user passwd ghost", "pw\\n", "There is no user"},
        RefusedCommand{"ImportMissingFile", "test import /nonexistent/quiz.txt", "", "Cannot read"},
        RefusedCommand{"ImportMissingPicture", "picture import /nonexistent/logo.png", "",
                       "Cannot read"},
        RefusedCommand{"PasswordAsArgument", "user add frank --group Students --password pw", "",
                       "--password"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, ConfigFileErrorsStopTheCommand) {
  const std::string config = folder.File("bad.toml");
  // The config names a key the loader does not know; the command must stop with exit code 1 and
  // name the key.
  std::ofstream(config) << "databse = \"x.db\"\n";
  auto outcome = RunProgram("user list --config '" + config + "'" + Db());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.output.find("unknown key 'databse'"), std::string::npos) << outcome.output;
}

// Serving stops before it starts, naming the file, rather than serving without the encryption
// asked for.
TEST_F(CommandLineTest, ServeWithAMissingTlsCertificateRefusesToStart) {
  const std::string config = folder.File("tls.toml");
  const std::string certificate = folder.File("none.crt");
  // TLS is switched on but both the certificate and the key point at files that were never
  // written.
  std::ofstream(config) << "[tls]\nenabled = true\ncertificate = \"" << certificate
                        << "\"\nprivate_key = \"" << folder.File("none.key") << "\"\n";
  auto outcome = RunProgram("serve --port 0 --config '" + config + "'" + Db());
  EXPECT_EQ(outcome.exitCode, 1);
  // The complaint must include the full certificate path.
  EXPECT_NE(outcome.output.find("the certificate " + certificate + " cannot be read"),
            std::string::npos)
      << outcome.output;
}

TEST(OperatorCommandLineTest, StatusMessageBootAndUnlockReachTheRunningServerOfTheDatabase) {
  // A default harness, which has alice and bob and a test t-students; the commands reach it only
  // through the database path.
  ServerHarness harness;
  auto alice = harness.SignedIn("alice");
  // alice must have fetched the test to count as taking it, which message --test and boot need.
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  const std::string db = " --db '" + harness.DatabasePath() + "'";

  const Outcome sent = RunProgram("message --test t-students 'Ten minutes left'" + db);
  EXPECT_EQ(sent.exitCode, 0) << sent.output;
  // The count shows only alice, the one client on that test, received the message.
  EXPECT_EQ(sent.output, "Sent to 1 client.\n");
  // The message arrives unsolicited on alice's connection as a SysMessage line.
  EXPECT_EQ(alice->NextLine(), "SysMessage [] Ten minutes left");

  const Outcome booted = RunProgram("boot --user alice --reason 'See the proctor'" + db);
  EXPECT_EQ(booted.exitCode, 0) << booted.output;
  EXPECT_EQ(alice->NextLine(), "BootFromTest [] See the proctor");

  const Outcome status = RunProgram("status" + db);
  EXPECT_EQ(status.exitCode, 0) << status.output;
  EXPECT_NE(status.output.find("The store has refused"), std::string::npos) << status.output;

  const Outcome unlocked = RunProgram("user unlock bob" + db);
  EXPECT_EQ(unlocked.exitCode, 0) << unlocked.output;
  // Unlocking a user who was not locked still succeeds, and says so.
  EXPECT_EQ(unlocked.output, "bob was not locked; his failed logins are forgotten.\n");

  struct Refused {
    std::string arguments;
    std::string complaint;
  };
  // The boot case runs after alice was booted above, so she is no longer taking a test; the
  // message cases cover a user not signed in, no target and an empty text.
  for (const Refused& refused : std::vector<Refused>{
           {"message --user bob 'Hello'", "bob is not signed in."},
           {"message 'To whom?'", "Name either --test or --user"},
           {"message --user alice ''", "The message may not be empty"},
           {"boot --user alice", "alice is not taking a test."},
       }) {
    const Outcome outcome = RunProgram(refused.arguments + db);
    EXPECT_EQ(outcome.exitCode, 1) << refused.arguments;
    EXPECT_NE(outcome.output.find(refused.complaint), std::string::npos) << outcome.output;
  }
}

TEST_F(CommandLineTest, MessageWithoutARunningServerSaysSo) {
  // No harness is running here, so there is no server for the message to reach, and the command
  // fails with exit code 1.
  const Outcome outcome = RunProgram("message --user alice 'Hello'" + Db());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.output.find("Cannot reach the running server"), std::string::npos)
      << outcome.output;
}

}  // namespace
}  // namespace orvane::server
