// The operator's commands beyond adding accounts: init, the missing-database refusal, undo,
// class lists in and scores out, backup, signals and the command line's own conventions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "core/util/CsvText.h"
#include "server/security/PasswordHasher.h"
#include "server/store/SqliteStore.h"
#include "support/server/ProgramRun.h"
#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using ::testing::HasSubstr;
using testing::Outcome;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunShell;
using testing::ServerHarness;
using testing::ServingProgram;
using testing::TemporaryFolder;

// A one-question document in the native format, titled "Weekly Quiz", which ImportQuiz stores
// under the id week-1.
constexpr const char* kQuiz = "{HEADER}|Weekly Quiz|0\nq1|One?|1|10|1||a|b||||0|0|0|\n";

// A database made by init with a Students test; the built-in passwords as printed.
class OperatorTest : public ::testing::Test {
 protected:
  // init prints each built-in account once, as a name, two spaces, a parenthesised word, two
  // spaces and "password: ". The regex captures the name and the password into builtInPasswords.
  // EXPECT rather than ASSERT is used because ASSERT cannot end a test from a constructor.
  OperatorTest() {
    const Outcome made = RunProgram("init" + Db());
    EXPECT_EQ(made.exitCode, 0) << made.output;
    const std::regex account(R"((\w+)  \(\w+\)  password: (\S+))");
    for (std::sregex_iterator it(made.output.begin(), made.output.end(), account), end; it != end;
         ++it)
      builtInPasswords[(*it)[1]] = (*it)[2];
    std::ofstream(folder.File("quiz.txt")) << kQuiz;
  }

  std::string Db() const { return " --db '" + database + "'"; }
  // input is handed to the program as what it reads, for commands that prompt for a password.
  Outcome Run(const std::string& arguments, const std::string& input = "") const {
    return RunProgram(arguments + Db(), input);
  }
  // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
  // after a failed import.
  void ImportQuiz() const {
    ASSERT_EQ(
        Run("test import '" + folder.File("quiz.txt") + "' --id week-1 --groups Students").exitCode,
        0);
  }

  // Declared before database so that it exists when database's initializer calls folder.File.
  TemporaryFolder folder;
  std::string database = folder.File("school.db");
  std::map<std::string, std::string> builtInPasswords;
};

TEST_F(OperatorTest, InitMakesTheBuiltInAccountsWithPasswordsShownOnce) {
  EXPECT_EQ(Run("user list").output,
            "Admin\tAdministrators\tAdministrator\nDefault\tStudents\tDefault User\n");
  // init makes exactly two accounts, Admin and Default, and the regex must have caught a password
  // for both.
  ASSERT_EQ(builtInPasswords.size(), 2u);
  ServerHarness harness({}, database);
  auto client = harness.Connect();
  client->Request("Init");
  EXPECT_EQ(client->Request("Login", "PC/Admin", builtInPasswords["Admin"]).RequestCC,
            "Status->LoginSuccess");

  // A second init on the same file is refused, and the output does not print Admin's password
  // again.
  const Outcome again = Run("init");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.output, HasSubstr("exists already"));
  EXPECT_EQ(again.output.find(builtInPasswords["Admin"]), std::string::npos);
}

// Every command but init and demo, pointed at a file that is not there.
class MissingDatabaseTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingDatabaseTest, IsRefusedAndNotCreated) {
  TemporaryFolder folder;
  // A deliberate misspelling of school.db. No command except init and demo may create a database
  // by mistake.
  const std::string typo = folder.File("shcool.db");
  // Input is supplied so that a command which reads a password cannot wait for the terminal.
  const Outcome outcome = RunProgram(std::string(GetParam()) + " --db '" + typo + "'", "pw\\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.output, HasSubstr("There is no database " + typo));
  EXPECT_FALSE(std::filesystem::exists(typo));
}

// The backup target is never written, because the missing source database is refused first.
INSTANTIATE_TEST_SUITE_P(Commands, MissingDatabaseTest,
                         ::testing::Values("serve --port 0", "user list",
                                           "user add ann --group Students",
                                           "group add X --permissions 0", "score list ann",
                                           "test list", "backup /tmp/never-written.db"));

TEST_F(OperatorTest, PasswordReadInAShellLoopTakesOneLineEach) {
  // Names and passwords alternate; each user add must leave the next name to the loop.
  const Outcome looped = RunShell(
      "printf 'ann\\nann-pw\\nbob\\nbob-pw\\n' | while read name; do "
      "\"$SERVER\" user add \"$name\" --group Students" +
      Db() + "; done");
  // If user add read more than one line of its input, it would swallow "bob" and only ann would be
  // added.
  EXPECT_EQ(looped.output, "Added user ann\nAdded user bob\n");
  ServerHarness harness({}, database);
  auto client = harness.Connect();
  client->Request("Init");
  EXPECT_EQ(client->Request("Login", "PC/ann", "ann-pw").RequestCC, "Status->LoginSuccess");
  EXPECT_EQ(client->Request("Login", "PC/bob", "bob-pw").RequestCC, "Status->LoginSuccess");
}

TEST_F(OperatorTest, TestsCanBeListedGrantedRevokedAndRemoved) {
  ImportQuiz();
  EXPECT_EQ(Run("test list").output, "week-1\tWeekly Quiz\n");
  // The store is reopened on each call to see what the program changed. Ids are joined with a
  // trailing space, so one test reads "week-1 ".
  auto testsOf = [this](const std::string& user) {
    SqliteStore store(database);
    std::string ids;
    for (const TestSummary& test : store.TestsFor(user)) ids += test.id + " ";
    return ids;
  };
  ASSERT_EQ(testsOf("Default"), "week-1 ");

  // Access granted to a group and access granted to a user are revoked separately. Each change
  // shows at once in TestsFor.
  EXPECT_EQ(Run("test revoke week-1 --group Students").exitCode, 0);
  EXPECT_EQ(testsOf("Default"), "");
  EXPECT_EQ(Run("test grant week-1 --user Default").exitCode, 0);
  EXPECT_EQ(testsOf("Default"), "week-1 ");
  EXPECT_EQ(Run("test revoke week-1 --user Default").exitCode, 0);
  EXPECT_EQ(testsOf("Default"), "");

  // A once-only test withdrawn after he took it is given back to him alone.
  ASSERT_EQ(Run("test grant week-1 --group Students").exitCode, 0);
  // The withdrawal is done directly in the store, as the server would do after a once-only test is
  // taken. A grant to the user alone restores it.
  SqliteStore{database}.WithdrawTest("Default", "week-1");
  ASSERT_EQ(testsOf("Default"), "");
  EXPECT_EQ(Run("test grant week-1 --user Default").output,
            "Granted test week-1 to user Default\n");
  EXPECT_EQ(testsOf("Default"), "week-1 ");

  EXPECT_EQ(Run("test remove week-1").exitCode, 0);
  EXPECT_EQ(Run("test list").output, "");
}

TEST_F(OperatorTest, APreviewGoesToTheAdministratorsUntilItIsImportedForTheExam) {
  const std::string quiz = "'" + folder.File("quiz.txt") + "'";
  // Without --groups, a preview is granted to Administrators only and is marked "preview" in test
  // list.
  const Outcome previewed = Run("test preview " + quiz + " --id week-1");
  EXPECT_EQ(previewed.exitCode, 0) << previewed.output;
  EXPECT_THAT(previewed.output, HasSubstr("as a preview for Administrators"));
  EXPECT_EQ(Run("test list").output, "week-1\tWeekly Quiz\tpreview\n");
  {
    SqliteStore store(database);
    EXPECT_EQ(store.TestsFor("Default").size(), 0u);
    ASSERT_EQ(store.TestsFor("Admin").size(), 1u);
    EXPECT_TRUE(store.TestsFor("Admin")[0].preview);
  }
  // Importing the same id for the exam replaces the preview, so the list no longer marks it.
  ImportQuiz();
  EXPECT_EQ(Run("test list").output, "week-1\tWeekly Quiz\n");
  // --preview together with --groups is refused with status 1.
  EXPECT_EQ(Run("test import " + quiz + " --preview --groups Nobody").exitCode, 1);
}

TEST_F(OperatorTest, PicturesAndScoresCanBeListedAndRemoved) {
  std::ofstream(folder.File("logo.png"), std::ios::binary) << "12345";
  ASSERT_EQ(Run("picture import '" + folder.File("logo.png") + "'").exitCode, 0);
  // Pictures are listed as name, a tab, and the size in bytes: 5 for "12345".
  EXPECT_EQ(Run("picture list").output, "logo.png\t5\n");
  // The name is matched regardless of letter case, so LOGO.png removes logo.png.
  EXPECT_EQ(Run("picture remove LOGO.png").exitCode, 0);
  EXPECT_EQ(Run("picture list").output, "");

  SqliteStore{database}.RecordScore({"Default", "week-1", "Weekly Quiz", "3/4", "TestScore"});
  const Outcome listed = Run("score list --test week-1");
  ASSERT_THAT(listed.output, HasSubstr("\tDefault\tweek-1\tWeekly Quiz\t3/4\tTestScore\n"));
  // The numbered listing begins each line with the score's id, which is everything before the
  // first tab.
  const std::string id = listed.output.substr(0, listed.output.find('\t'));
  EXPECT_EQ(Run("score remove " + id).exitCode, 0);
  EXPECT_EQ(Run("score list Default --numbered").output, "");
}

TEST_F(OperatorTest, GroupsAreRemovedOnlyWhenEmptyAndUsersEdited) {
  ASSERT_EQ(Run("group add Y9 --permissions 0,0,0").exitCode, 0);
  EXPECT_EQ(Run("user edit Default --group Y9 --alias 'New Name'").exitCode, 0);
  EXPECT_EQ(Run("user list").output,
            "Admin\tAdministrators\tAdministrator\nDefault\tY9\tNew Name\n");
  // Default was moved into Y9, so Y9 still holds one user and cannot be removed. Students is now
  // empty and can be.
  const Outcome refused = Run("group remove Y9");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_THAT(refused.output, HasSubstr("still has 1 users"));
  EXPECT_EQ(Run("group remove Students").exitCode, 0);
  EXPECT_THAT(Run("group list").output, ::testing::Not(HasSubstr("Students")));
}

struct Refusal {
  const char* arguments;
  const char* complaint;
};

class OperatorRefusalTest : public OperatorTest, public ::testing::WithParamInterface<Refusal> {};

// Each refused command leaves the imported quiz untouched, and the check after it shows this.
TEST_P(OperatorRefusalTest, FailsWithAMessageAndStatusOne) {
  ImportQuiz();
  const Outcome outcome = Run(GetParam().arguments);
  EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr(GetParam().complaint));
  EXPECT_EQ(Run("test list").output, "week-1\tWeekly Quiz\n");
}

// A non-numeric id such as x1 gets the same message as a number that matches no score.
INSTANTIATE_TEST_SUITE_P(
    UnknownNames, OperatorRefusalTest,
    ::testing::Values(Refusal{"score list nobody", "There is no user nobody"},
                      Refusal{"score list --test nothing", "There is no test nothing"},
                      Refusal{"score list --group Nobody", "There is no group Nobody"},
                      Refusal{"score remove 99", "There is no score 99"},
                      Refusal{"score remove x1", "There is no score x1"},
                      Refusal{"test remove week-2", "There is no test week-2"},
                      Refusal{"test grant week-2 --group Students", "There is no test week-2"},
                      Refusal{"test grant week-1 --group Nobody", "There is no group Nobody"},
                      Refusal{"test grant week-1 --user nobody", "There is no user nobody"},
                      Refusal{"test revoke week-1 --group Administrators", "was not granted"},
                      Refusal{"test revoke week-1 --user nobody", "There is no user nobody"},
                      Refusal{"picture remove none.png", "There is no picture none.png"},
                      Refusal{"group remove Nobody", "There is no group Nobody"},
                      Refusal{"user edit nobody --alias A", "There is no user nobody"},
                      Refusal{"user edit Default --group Nobody", "There is no group Nobody"},
                      Refusal{"user import /nonexistent/class.csv",
                              "Cannot read /nonexistent/class.csv: No such file"},
                      Refusal{"score export --csv /nonexistent/scores.csv",
                              "Cannot create /nonexistent/scores.csv: No such file"},
                      Refusal{"--config /nonexistent/orvane.toml user list",
                              "Cannot read /nonexistent/orvane.toml: No such file"}));

struct UsageError {
  const char* arguments;
  const char* complaint;
};

class UsageErrorTest : public OperatorTest, public ::testing::WithParamInterface<UsageError> {};

// Usage errors exit with 2, while refusals of valid commands exit with 1, so a script can tell the
// two apart.
TEST_P(UsageErrorTest, ExitsWithStatusTwo) {
  const Outcome outcome = Run(GetParam().arguments);
  EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr(GetParam().complaint));
}

// A close misspelling gets a suggestion; an unknown word gets a pointer to --help. A user and
// --test are mutually exclusive in score list.
INSTANTIATE_TEST_SUITE_P(
    Commands, UsageErrorTest,
    ::testing::Values(UsageError{"tset list", "Unknown command 'tset'; did you mean 'test'?"},
                      UsageError{"user lsit", "did you mean 'user list'?"},
                      UsageError{"frobnicate", "Unknown command 'frobnicate'. See --help."},
                      UsageError{"user add", "NAME is required"},
                      UsageError{"score list ann --test week-1", "excludes"},
                      UsageError{"test grant week-1", "Name exactly one of --group and --user"},
                      UsageError{"serve --log-level loud", "loud"}));

TEST(CommandLineConventionsTest, VersionAndHelpSucceedAndHelpShowsTheDatabaseOptions) {
  const Outcome version = RunProgram("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "orvane-server 1.0.0\n");
  // The help of each of these commands must mention both the --db option and the --config option.
  for (const char* command : {"init --help", "score export --help", "user import --help"}) {
    const Outcome help = RunProgram(command);
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_THAT(help.output, HasSubstr("--db")) << command;
    EXPECT_THAT(help.output, HasSubstr("--config")) << command;
  }
}

TEST_F(OperatorTest, ClassListInScoresOutRoundTrip) {
  const std::string classList = folder.File("class.csv");
  // Four data lines, one for each case. Ann's doubled quotes become one quote in her alias. Bob
  // has no password, so one is generated. Group Y9 does not exist. Dan's line has five fields.
  std::ofstream(classList) << "Name,Alias,Group,Password\n"
                              "ann,\"Ann \"\"the Great\"\"\",Students,ann-pw\n"
                              "bob,Bob Brown,Students,\n"
                              "cid,Cid,Y9,\n"
                              "dan,\"too,many\",Students,x,y\n";
  const std::string passwords = folder.File("passwords.csv");

  const Outcome tried = Run("user import '" + classList + "' --dry-run");
  // The dry run exits 1 because lines would be refused, and it adds nobody.
  EXPECT_EQ(tried.exitCode, 1);
  EXPECT_THAT(tried.output, HasSubstr("line 2: user 'ann' would be added\n"));
  EXPECT_EQ(Run("user list").output.find("ann"), std::string::npos);

  const Outcome imported = Run("user import '" + classList + "' --passwords '" + passwords + "'");
  // The good lines are added even though others were refused, and the status is still 1.
  EXPECT_EQ(imported.exitCode, 1);
  EXPECT_THAT(imported.output, HasSubstr("line 2: user 'ann' added\n"
                                         "line 3: user 'bob' added\n"
                                         "line 4: refused: group 'Y9' does not exist\n"
                                         "line 5: refused: expected 4 fields, found 5\n"));
  struct stat status {};
  ASSERT_EQ(stat(passwords.c_str(), &status), 0);
  // The password file is readable by its owner only.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  const CsvTable generated = ReadCsv(ReadFile(passwords));
  // A header and one record. Only bob's password was generated, because ann brought her own. His
  // password is the third field.
  ASSERT_EQ(generated.records.size(), 2u);
  EXPECT_EQ(generated.records[1].fields[0], "bob");
  const std::string bobPassword = generated.records[1].fields[2];

  // The password file is never replaced.
  std::ofstream(folder.File("more.csv")) << "name,alias,group\neve,,Students\n";
  const Outcome again =
      Run("user import '" + folder.File("more.csv") + "' --passwords '" + passwords + "'");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.output, HasSubstr("File exists. Nobody was added."));

  ImportQuiz();
  {
    ServerHarness harness({}, database);
    for (const auto& [user, password, score] : std::vector<std::array<std::string, 3>>{
             {"ann", "ann-pw", "10/10"}, {"bob", bobPassword, "2/4"}}) {
      auto client = harness.Connect();
      client->Request("Init");
      ASSERT_EQ(client->Request("Login", "PC/" + user, password).RequestCC, "Status->LoginSuccess");
      client->Request("GetTest", "week-1");
      // Ann's answer is reported as she gives it; Bob's score comes with no answers at all.
      if (user == "ann") client->Post("Question#", "1", "One?|a|True|10/10|q1|0|False");
      ASSERT_EQ(client->Request("TestScore", "week-1", score).RequestCC, "Score->OK");
    }
  }
  const std::string ofGroup = Run("score list --group Students").output;
  EXPECT_THAT(ofGroup, HasSubstr("\tann\tweek-1\tWeekly Quiz\t10/10\tTestScore\n"));
  // The grade of record is the server's count; what Bob's client claimed stands beside it.
  EXPECT_THAT(ofGroup, HasSubstr("\tbob\tweek-1\tWeekly Quiz\t0/10\tTestScore"
                                 "\tthe client sent 2/4\n"));
  EXPECT_EQ(Run("score list --group Administrators").output, "");

  const std::string exported = folder.File("scores.csv");
  ASSERT_EQ(Run("score export --csv '" + exported + "'").exitCode, 0);
  const CsvTable scores = ReadCsv(ReadFile(exported));
  // A header row and one row each for ann and bob.
  ASSERT_EQ(scores.records.size(), 3u);
  EXPECT_EQ(
      scores.records[0].fields,
      (std::vector<std::string>{"user", "alias", "test", "earned", "possible", "percent", "grade",
                                "time", "kind", "client earned", "client possible", "differs"}));
  // Field 7 is the time, which changes from run to run, so it is cleared before comparing.
  auto withoutTime = [](std::vector<std::string> fields) {
    fields.at(7).clear();
    return fields;
  };
  EXPECT_EQ(withoutTime(scores.records[1].fields),
            (std::vector<std::string>{"ann", "Ann \"the Great\"", "week-1", "10", "10", "100", "A+",
                                      "", "TestScore", "10", "10", ""}));
  // "differs" is "yes" only when the client's count disagrees with the server's. Here 2/4
  // disagrees with 0/10.
  EXPECT_EQ(withoutTime(scores.records[2].fields),
            (std::vector<std::string>{"bob", "Bob Brown", "week-1", "0", "10", "0", "F", "",
                                      "TestScore", "2", "4", "yes"}));
  // An existing export file is never overwritten.
  EXPECT_THAT(Run("score export --csv '" + exported + "'").output, HasSubstr("File exists"));
}

// The export as a spreadsheet reads it: Gnumeric's ssconvert, writing back each cell's raw
// value, shows every count as the number it is, not as a date, and the accents intact.
TEST_F(OperatorTest, ASpreadsheetReadsTheExportAsNumbersAndNames) {
  if (RunShell("command -v ssconvert").exitCode != 0)
    GTEST_SKIP() << "ssconvert is not installed (scripts/install-deps spreadsheet)";
  ImportQuiz();
  // The user name is typed as UTF-8 on the command line. The login below sends the client's
  // single-byte form of it.
  ASSERT_EQ(Run("user add zo\xC3\xA9 --group Students --alias 'Zo\xC3\xA9 Dupont'", "pw-12345\\n")
                .exitCode,
            0);
  {
    ServerHarness harness({}, database);
    auto client = harness.Connect();
    client->Request("Init");
    ASSERT_EQ(client->Request("Login", "PC/zo\xE9", "pw-12345").RequestCC, "Status->LoginSuccess");
    client->Request("GetTest", "week-1");
    client->Post("Question#", "1", "One?|a|True|10/10|q1|0|False");
    // The client claims less than the server counts, so both counts are in the export.
    const auto reply = client->Request("TestScore", "week-1", "9/10");
    ASSERT_EQ(reply.RequestCC, "Score->OK") << reply.RequestData;
  }
  const std::string exported = folder.File("scores.csv");
  ASSERT_EQ(Run("score export --csv '" + exported + "'").exitCode, 0);
  const std::string read = folder.File("read.txt");
  // HOME and the XDG folders point into the temporary folder so that ssconvert keeps its settings
  // and cache there. It writes each cell's raw value separated by "|", with no quoting.
  const Outcome converted =
      RunShell("HOME='" + folder.Path().string() + "' XDG_CONFIG_HOME='" + folder.File("config") +
               "' XDG_CACHE_HOME='" + folder.File("cache") +
               "' "
               "ssconvert --export-type=Gnumeric_stf:stf_assistant "
               "-O 'separator=| format=raw quoting-mode=never' '" +
               exported + "' '" + read + "'");
  ASSERT_EQ(converted.exitCode, 0) << converted.output;
  const std::string cells = ReadFile(read);
  // The counts appear as the plain numbers 10, 10 and 100, and the name keeps its UTF-8 bytes.
  EXPECT_THAT(cells, HasSubstr("zo\xC3\xA9|Zo\xC3\xA9 Dupont|week-1|10|10|100|A+|")) << cells;
  EXPECT_THAT(cells, HasSubstr("|TestScore|9|10|yes")) << cells;
}

// The number of gradebook entries in a database file, read with SQLite alone.
int CountScores(const std::string& path) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  sqlite3_stmt* statement = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(raw, "SELECT count(*) FROM scores", -1, &statement, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    count = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(raw);
  return count;
}

TEST_F(OperatorTest, BackupWhileServingHasTheSameScoresAndTheServerStopsCleanly) {
  ImportQuiz();
  ServingProgram server(database, folder.File("server.log"));
  ASSERT_NE(server.Port(), 0) << server.Log();
  // The startup line counts the two built-in users, the imported quiz and no scores yet.
  EXPECT_THAT(server.Log(), HasSubstr("orvane-server 1.0.0 serving " + database +
                                      " (2 users, 1 tests, 0 scores)"));
  {
    // The client is closed at the end of this block, before the backup runs.
    testing::TestClient client(server.Port());
    client.Request("Init");
    ASSERT_EQ(client.Request("Login", "PC/Default", builtInPasswords["Default"]).RequestCC,
              "Status->LoginSuccess");
    client.Request("GetTest", "week-1");
    ASSERT_EQ(client.Request("TestScore", "week-1", "3/4").RequestCC, "Score->OK");
  }
  const std::string copy = folder.File("copy.db");
  const Outcome backedUp = Run("backup '" + copy + "'");
  ASSERT_EQ(backedUp.exitCode, 0) << backedUp.output;
  // It holds every password hash.
  struct stat status {};
  ASSERT_EQ(stat(copy.c_str(), &status), 0);
  // The copy holds every password hash, so it is made readable by its owner only.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(CountScores(copy), 1);
  // The copy, read through the program, lists the same scores as the live database.
  EXPECT_EQ(RunProgram("score list Default --numbered --db '" + copy + "'").output,
            Run("score list Default --numbered").output);
  EXPECT_THAT(Run("backup '" + copy + "'").output, HasSubstr("exists already"));

  // SIGTERM ends the server with status 0. The log records the connection and the stop, but never
  // the password.
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  const std::string log = server.Log();
  EXPECT_THAT(log, HasSubstr("connected"));
  EXPECT_THAT(log, HasSubstr("stopped"));
  EXPECT_EQ(log.find(builtInPasswords["Default"]), std::string::npos);
}

class StopSignalTest : public OperatorTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, StopsTheServerCleanly) {
  ServingProgram server(database, folder.File("server.log"));
  ASSERT_NE(server.Port(), 0) << server.Log();
  // Both SIGTERM and SIGINT must end the server with status 0 and a "stopped" line in the log.
  EXPECT_EQ(server.Stop(GetParam()), 0);
  EXPECT_THAT(server.Log(), HasSubstr("stopped"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT));

// A log rotation sends SIGHUP in the middle of an exam: the server reopens its log and reads
// its settings again, and the students signed in go on as before.
TEST_F(OperatorTest, HangupReloadsTheSettingsAndReopensTheLogWhileClientsStaySignedIn) {
  const std::string config = folder.File("server.toml");
  const std::string logFile = folder.File("orvane.log");
  // The file is replaced whole, so the server never reads half of it.
  auto writeConfig = [&](const std::string& rest) {
    // The file is written under ".new" and then renamed over the old one, so a reload sees either
    // the old file or the new one.
    std::ofstream(config + ".new") << "log_file = \"" << logFile << "\"\n" << rest;
    std::filesystem::rename(config + ".new", config);
  };
  // The signal is handled while the test goes on; a warning reaches the file at once.
  auto waitForLog = [&](const std::string& text) {
    // Polls for up to 1000 × 10 ms, that is 10 seconds, before giving up.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      if (ReadFile(logFile).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  writeConfig("registration = false\n");
  ASSERT_EQ(Run("user add zo\xC3\xA9 --group Students", "pw-12345\\n").exitCode, 0);
  ServingProgram server(database, logFile, config);
  ASSERT_NE(server.Port(), 0) << server.Log();
  testing::TestClient client(server.Port());
  client.Request("Init");
  ASSERT_EQ(client.Request("Login", "PC/zo\xE9", "pw-12345").RequestCC, "Status->LoginSuccess");

  // logrotate moves the file away, then signals.
  std::filesystem::rename(logFile, logFile + ".1");
  // The registration change takes effect on reload. A new bind address only takes effect after a
  // restart, and the log says so.
  writeConfig("registration = true\nbind = \"127.0.0.2\"\n");
  kill(server.Pid(), SIGHUP);
  ASSERT_TRUE(waitForLog("SIGHUP: changed, but waiting for a restart: bind"));
  EXPECT_EQ(client.Request("NOOP").RequestCC, "NOOP->OK");
  // "yes" is not a boolean, so this reload is refused as a whole and the settings from the first
  // reload stay in force.
  writeConfig("registration = \"yes\"\n");
  kill(server.Pid(), SIGHUP);
  ASSERT_TRUE(waitForLog("the settings were not reloaded"));
  EXPECT_EQ(client.Request("NOOP").RequestCC, "NOOP->OK");
  testing::TestClient newcomer(server.Port());
  // A client that connects now sees registration still on, from the first reload.
  EXPECT_THAT(newcomer.Request("Init").RequestParam, HasSubstr("Registration=True"));

  EXPECT_EQ(server.Stop(SIGTERM), 0);
  const std::string rotated = ReadFile(logFile + ".1");
  const std::string reopened = ReadFile(logFile);
  // Nothing is lost: what was logged before the rotation is in one file or the other, and her
  // name is written as UTF-8.
  EXPECT_THAT(rotated, HasSubstr("serving"));
  // The sign-in happened before the rotation, so its line may be in either file.
  EXPECT_THAT(rotated + reopened, HasSubstr("zo\xC3\xA9 signed in"));
  EXPECT_THAT(reopened, HasSubstr("SIGHUP: log reopened"));
  EXPECT_THAT(reopened, HasSubstr("SIGHUP: reloaded registration"));
  EXPECT_THAT(reopened, HasSubstr("SIGHUP: changed, but waiting for a restart: bind"));
  EXPECT_THAT(reopened, HasSubstr("line 2: 'registration' must be true or false"));
  EXPECT_THAT(reopened, HasSubstr("stopped"));
}

// A database made by root (init run without sudo -u) is refused at start with what to run,
// rather than served until the first score fails.
TEST_F(OperatorTest, ServeRefusesADatabaseItCannotWrite) {
  std::string asAnotherUser;
  // As root, the folder is closed to everyone but its owner except for passing through, and the
  // server runs as user 65534, which can reach the database but cannot write there. Otherwise, the
  // database file is made read-only.
  if (geteuid() == 0) {
    std::filesystem::permissions(
        folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    asAnotherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    std::filesystem::permissions(database, std::filesystem::perms::owner_read);
  }
  const Outcome served = RunShell(asAnotherUser + "\"$SERVER\" serve --port 0" + Db());
  EXPECT_EQ(served.exitCode, 1) << served.output;
  EXPECT_THAT(served.output, HasSubstr("cannot write the database " + database));
  EXPECT_THAT(served.output, HasSubstr("chown"));
  // The refusal names the command to run and suggests chown.
  EXPECT_THAT(served.output, HasSubstr("orvane-server init"));
}

struct SavedClassList {
  const char* how;
  std::string bytes;
};

// Class lists as spreadsheets and editors save them: "," or ";", any letter case in the header,
// UTF-8 with or without a mark, UTF-16, Windows-1252. Each adds Zoé with her accent intact.
class ClassListTest : public OperatorTest, public ::testing::WithParamInterface<SavedClassList> {};

TEST_P(ClassListTest, IsReadWhateverItWasSavedAs) {
  const std::string classList = folder.File("class.csv");
  std::ofstream(classList, std::ios::binary) << GetParam().bytes;
  const Outcome imported = Run("user import '" + classList + "'");
  EXPECT_EQ(imported.exitCode, 0) << imported.output;
  EXPECT_THAT(imported.output, HasSubstr("line 2: user 'zo\xC3\xA9' added"));
  EXPECT_THAT(Run("user list").output, HasSubstr("zo\xC3\xA9\tStudents\tZo\xC3\xA9 Dupont\n"));
}

// Each character becomes one 16-bit little-endian unit with a zero high byte, so this works only
// for single-byte characters. "marked" puts the FF FE byte-order mark first.
std::string Utf16Le(std::string_view ascii, bool marked) {
  std::string bytes = marked ? "\xFF\xFE" : "";
  for (char c : ascii) {
    bytes += c == '@' ? '\xE9' : c;  // "@" stands for "é"
    bytes += '\0';
  }
  return bytes;
}

// Every variant must yield the same stored name and alias. The decomposed form, an e followed by a
// combining mark, must come out the same as the precomposed one.
INSTANTIATE_TEST_SUITE_P(
    Files, ClassListTest,
    ::testing::Values(
        SavedClassList{
            "comma", "name,alias,group,password\nzo\xC3\xA9,Zo\xC3\xA9 Dupont,Students,pw-12345\n"},
        SavedClassList{
            "semicolon, upper case, CRLF",
            "NAME;Alias;GROUP;Password\r\nzo\xC3\xA9;Zo\xC3\xA9 Dupont;Students;pw-12345\r\n"},
        SavedClassList{"UTF-8 with a mark",
                       "\xEF\xBB\xBFName;Alias;Group;Password\nzo\xC3\xA9;Zo\xC3\xA9 "
                       "Dupont;Students;pw-12345\n"},
        SavedClassList{
            "decomposed accents",
            "name,alias,group,password\nzoe\xCC\x81,Zoe\xCC\x81 Dupont,Students,pw-12345\n"},
        SavedClassList{"Windows-1252",
                       "name;alias;group;password\nzo\xE9;Zo\xE9 Dupont;Students;pw-12345\n"},
        SavedClassList{
            "UTF-16 with a mark",
            Utf16Le("name;alias;group;password\nzo@;Zo@ Dupont;Students;pw-12345\n", true)},
        SavedClassList{
            "UTF-16 without a mark",
            Utf16Le("name,alias,group,password\nzo@,Zo@ Dupont,Students,pw-12345\n", false)}));

TEST_F(OperatorTest, ATestDocumentSavedAsUtf16IsImported) {
  const std::string document = folder.File("summer.txt");
  std::ofstream(document, std::ios::binary)
      << Utf16Le("{HEADER}|Quiz d'@t@|0\nq1|One?|1|10|1||a|b||||0|0|0|\n", true);
  const Outcome imported = Run("test import '" + document + "' --id summer --groups Students");
  EXPECT_EQ(imported.exitCode, 0) << imported.output;
  // The title saved as UTF-16 is listed in UTF-8.
  EXPECT_THAT(Run("test list").output, HasSubstr("summer\tQuiz d'\xC3\xA9t\xC3\xA9\n"));
}

// A database an earlier version filled from the command line holds "chloé" and her password
// hash as the UTF-8 the operator typed; the client sends both in Windows-1252.
TEST_F(OperatorTest, NamesStoredAsUtf8ByAnEarlierVersionAreConvertedOnceAndTheirPasswordsWork) {
  {
    SqliteStore store(database);
    // Written straight into the store as UTF-8, the name and the hash both differ from what the
    // client will send.
    ASSERT_EQ(store.AddUser({"chlo\xC3\xA9", "Chlo\xC3\xA9 M.", "Students",
                             *PasswordHasher::Hash("\xC3\x89t\xC3\xA9-2026-ok")}),
              StoreStatus::Ok);
  }
  // The first command converts the stored name and alias and reports it.
  const Outcome first = Run("user list");
  EXPECT_THAT(first.output, HasSubstr("converted user 'chlo\xC3\xA9' and his alias from UTF-8"));
  EXPECT_THAT(first.output, HasSubstr("chlo\xC3\xA9\tStudents\tChlo\xC3\xA9 M.\n"));
  // The second command finds nothing left to convert.
  const Outcome second = Run("user list");
  EXPECT_EQ(second.output.find("converted"), std::string::npos) << second.output;
  // After conversion, the name and alias are stored in the client's single-byte form.
  EXPECT_EQ(SqliteStore(database).FindUser("chlo\xE9")->alias, "Chlo\xE9 M.");

  ServerHarness harness({}, database);
  // Two sign-ins: the first works against the old hash and replaces it, and the second works
  // against the new one.
  for (int time = 0; time < 2; ++time) {
    auto client = harness.Connect();
    client->Request("Init");
    EXPECT_EQ(client->Request("Login", "PC/chlo\xE9", "\xC9t\xE9-2026-ok").RequestCC,
              "Status->LoginSuccess");
  }
  // The first sign-in made the hash again in the client's form.
  EXPECT_TRUE(PasswordHasher::Verify(SqliteStore(database).FindUser("chlo\xE9")->passwordHash,
                                     "\xC9t\xE9-2026-ok"));
}

TEST_F(OperatorTest, ACharacterTheClientCannotSendIsRefusedByName) {
  const std::string classList = folder.File("class.csv");
  std::ofstream(classList) << "name,alias,group,password\ndvo\xC5\x99\xC3\xA1k,,Students,pw-12345\n"
                              "ann,Ann,Students,pw-12345\n";
  const Outcome imported = Run("user import '" + classList + "'");
  EXPECT_EQ(imported.exitCode, 1);
  // The refused character is named both as it is and by its code point.
  EXPECT_THAT(imported.output, HasSubstr("line 2: refused: the name: the character '\xC5\x99' "
                                         "(U+0159) has no Windows-1252 form"));
  // A refused line does not stop the lines after it.
  EXPECT_THAT(imported.output, HasSubstr("line 3: user 'ann' added"));
  // Run again, as after an interruption: who is there is left as he is.
  const Outcome again = Run("user import '" + classList + "'");
  EXPECT_THAT(again.output, HasSubstr("line 3: user 'ann' exists already; left as it is"));
  // A single user add checks the name the same way.
  EXPECT_THAT(Run("user add j\xC5\x8Dn --group Students", "pw-12345\\n").output,
              HasSubstr("The user name 'j\xC5\x8Dn': the character '\xC5\x8D' (U+014D)"));
}

}  // namespace
}  // namespace orvane::server
