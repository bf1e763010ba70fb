/*
 * Checks DemoDatabase::Ensure, which builds a database from a demo folder and prints one line per
 * account with a generated password, and leaves an existing database alone on later calls. It then
 * checks the shipped demo bank through a real server: every picture comes back byte for byte,
 * chosen tests load with their questions and settings as the client loads them, and every question
 * in every test file can be answered for full marks. The DemoBank fixture builds one database for
 * the whole suite, keeps the printed passwords, and gives each test its own harness with student1
 * logged in. The file-only checks prepare the test files with TestImporter and score them with no
 * server at all.
 */
#include "server/app/DemoDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "core/quiz/AnswerKey.h"
#include "core/quiz/TestDocument.h"
#include "server/app/TestImporter.h"
#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;
using testing::TemporaryFolder;

// The name and password of every account line the creation printed.
std::map<std::string, std::string> PrintedAccounts(const std::string& output) {
  // Only lines of the form "  name  (x)  password: secret" count; the map goes from name to
  // password, other lines are skipped, and a repeated name keeps its last password.
  std::map<std::string, std::string> accounts;
  const std::regex line(R"(^  (\S+)  \((\S+)\)  password: (\S+)$)");
  std::istringstream lines(output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (std::regex_match(text, match, line)) accounts[match[1]] = match[3];
  }
  return accounts;
}

TEST(DemoDatabaseTest, CreatesAccountsWithFreshPasswordsAndListsTheDemoTests) {
  TemporaryFolder folder;
  const std::string database = folder.File("demo.db");
  std::ostringstream out, error;
  // The macro is a string literal, so it joins "/demo" at compile time; a nonzero return shows
  // what was written to the error stream.
  ASSERT_EQ(DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", database, out, error), 0)
      << error.str();
  auto accounts = PrintedAccounts(out.str());
  // Exactly three account lines must be printed on creation.
  ASSERT_EQ(accounts.size(), 3u) << out.str();

  // Another database gets other passwords: none is built in.
  std::ostringstream otherOut;
  ASSERT_EQ(
      DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", folder.File("other.db"), otherOut, error), 0);
  // Different passwords across two fresh databases show the admin password is generated per
  // database.
  EXPECT_NE(PrintedAccounts(otherOut.str()).at("admin"), accounts.at("admin"));

  // Existing files are served as they are, and their passwords are not shown again.
  std::ostringstream again;
  ASSERT_EQ(DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", database, again, error), 0);
  // The second run on the same file prints no account lines, so existing passwords are not shown
  // again.
  EXPECT_TRUE(PrintedAccounts(again.str()).empty());

  ServerHarness harness({}, database);
  auto client = harness.Connect();
  client->Request("Init");
  auto admin = client->Request("Login", "PC/admin", accounts.at("admin"));
  EXPECT_EQ(admin.RequestCC, "Status->LoginSuccess");
  // The two characters after the last bar start the permission list, e.g. "Staff|admin|1,0,0"
  // gives "1,", while student1 below gets "0,".
  EXPECT_EQ(admin.RequestParam.substr(admin.RequestParam.rfind('|') + 1, 2), "1,");
  auto student = harness.Connect()->Request("Login", "PC/student1", accounts.at("student1"));
  EXPECT_EQ(student.RequestParam.substr(student.RequestParam.rfind('|') + 1, 2), "0,");
  // In file-name order, so the test of every question type comes first.
  EXPECT_EQ(student.RequestData,
            "demo-all-types|All Question Types||demo-arithmetic|Arithmetic Warm-up||"
            "demo-feedback|Course Feedback||demo-geography|Geography Basics||"
            "demo-lab-safety|Lab Safety Induction||demo-scripted|Scripted Practice Test||"
            "demo-vocabulary|English Vocabulary");
}

// The demo settings name an account whose group does not exist, so creation must fail.
TEST(DemoDatabaseTest, FailedCreationLeavesNoDatabaseBehind) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.Path() / "demo" / "tests");
  std::ofstream(folder.Path() / "demo" / "demo.toml")
      << "[[groups]]\nname = \"G\"\npermissions = \"0\"\n"
         "[[accounts]]\nname = \"x\"\ngroup = \"Missing\"\n";
  const std::string database = folder.File("demo.db");
  std::ostringstream out, error;
  // Ensure returns 1 and names the missing group on the error stream.
  EXPECT_EQ(DemoDatabase::Ensure(folder.File("demo"), database, out, error), 1);
  EXPECT_NE(error.str().find("There is no group Missing"), std::string::npos);
  // Neither the database nor a file with the ".creating" suffix may remain after the failure.
  EXPECT_FALSE(std::filesystem::exists(database));
  EXPECT_FALSE(std::filesystem::exists(database + ".creating"));
}

// ---- The demo bank itself -------------------------------------------------------------------

const std::filesystem::path kDemoFolder = ORVANE_SOURCE_DIR "/demo";

// Reads the whole file in binary mode, so bytes such as \r\n or NUL come back unchanged.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// directory_iterator gives no fixed order, so the paths are sorted to make the loops below
// deterministic; folders and other non-regular entries are skipped.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// One demo database for the cases below, with the printed passwords.
class DemoBank : public ::testing::Test {
 protected:
  // Runs once for the suite; the folder is heap-allocated so the database outlives every test
  // until TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    s_folder = new TemporaryFolder;
    std::ostringstream out, error;
    ASSERT_EQ(DemoDatabase::Ensure(kDemoFolder.string(), s_folder->File("demo.db"), out, error), 0)
        << error.str();
    s_passwords = PrintedAccounts(out.str());
  }
  static void TearDownTestSuite() {
    delete s_folder;
    s_folder = nullptr;
  }

  // Each test gets its own harness serving the shared file and a client already past Init and
  // logged in as student1.
  DemoBank() : m_harness({}, s_folder->File("demo.db")) {
    m_client = m_harness.Connect();
    m_client->Request("Init");
    m_client->Request("Login", "PC/student1", s_passwords["student1"]);
  }

  /// The document the server sends for the test, loaded as the client loads it.
  LoadedTest Fetch(const std::string& testId) {
    const auto reply = m_client->Request("GetTest", testId);
    EXPECT_EQ(reply.RequestCC, "TestData") << testId;
    // The loader is given a callable that always returns 0.5, so any number it draws while loading
    // is the same on every run.
    return LoadTestDocument(reply.RequestData, [] { return 0.5; });
  }

  static TemporaryFolder* s_folder;
  static std::map<std::string, std::string> s_passwords;
  ServerHarness m_harness;
  std::unique_ptr<testing::TestClient> m_client;
};

TemporaryFolder* DemoBank::s_folder = nullptr;
std::map<std::string, std::string> DemoBank::s_passwords;

TEST_F(DemoBank, EveryPictureIsServedAsItsFile) {
  // Every regular file in the pictures folder is requested under its own file name.
  const auto pictures = FilesIn(kDemoFolder / "pictures");
  std::set<std::string> kinds;
  for (const auto& path : pictures) {
    const std::string bytes = ReadBytes(path);
    const std::string name = path.filename().string();
    const auto reply = m_client->Request("GetImage", name);
    EXPECT_EQ(reply.RequestCC, "Image->Data") << name;
    // The reply parameter is the name, a space and the byte count.
    EXPECT_EQ(reply.RequestParam, name + " " + std::to_string(bytes.size()));
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch reports the name instead of printing binary
    // bytes.
    EXPECT_TRUE(reply.RequestData == bytes) << name << " arrived changed";
    // Kinds are told apart by their leading bytes; files of any other kind add nothing to the set.
    if (bytes.starts_with("\x89PNG")) kinds.insert("PNG");
    if (bytes.starts_with("\xFF\xD8")) kinds.insert("JPEG");
  }
  // The set must hold exactly JPEG and PNG, so the folder needs at least one picture of each.
  EXPECT_EQ(kinds, (std::set<std::string>{"JPEG", "PNG"}));
}

// One expected question: its id and type, with survey, HTML and picture defaulting to false, false
// and no picture.
struct ExpectedQuestion {
  std::string id;
  int qtype;
  bool survey = false;
  bool html = false;
  std::string picture = {};
};

// One expected test: its id, its questions in the order they load, and how many trigger entries it
// carries.
struct ExpectedTest {
  const char* id;
  std::vector<ExpectedQuestion> questions;
  std::size_t triggers;
};

class DemoBankTests : public DemoBank, public ::testing::WithParamInterface<ExpectedTest> {};

TEST_P(DemoBankTests, LoadWithTheirQuestionsInOrder) {
  const ExpectedTest& expected = GetParam();
  LoadedTest test = Fetch(expected.id);
  EXPECT_EQ(test.TestID, expected.id);
  EXPECT_EQ(test.TriggerData.size(), expected.triggers);
  ASSERT_EQ(test.QuizDat.Count(), expected.questions.size());
  // Item is indexed from 1, so position starts at 1 for the first question.
  std::size_t position = 1;
  for (const ExpectedQuestion& question : expected.questions) {
    const auto loaded = test.QuizDat.Item(static_cast<long long>(position++));
    EXPECT_EQ(loaded->UniqID(), question.id);
    EXPECT_EQ(loaded->Qtype(), question.qtype) << question.id;
    EXPECT_EQ(loaded->IsSurveyQuestion(), question.survey) << question.id;
    EXPECT_EQ(loaded->DispInHTML() == 1, question.html) << question.id;
    EXPECT_EQ(loaded->ImageFile(), question.picture) << question.id;
    // An HTML page's links that scripts answer must reach the client intact.
    if (question.html) {
      // An HTML question must contain an href="code:" link.
      EXPECT_NE(loaded->Statement().find("href=\"code:"), std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Showcases, DemoBankTests,
    ::testing::Values(
        ExpectedTest{"demo-all-types",
                     {{"mars", 0},
                      {"triangle", 0, false, false, "triangle.png"},
                      {"author", 3},
                      {"mammals", 4},
                      {"seasons", 5},
                      {"elements", 0, false, true},
                      {"mixing", 0},
                      {"flag", 0, false, false, "flag-tricolour.jpg"},
                      {"confidence", 0, true}},
                     1},
        ExpectedTest{
            "demo-scripted",
            {{"planets", 0}, {"passage", 0, false, true}, {"boiling", 0}, {"ice", 3}, {"air", 0}},
            11}),
    [](const auto& info) {
      // Parameter names may hold only letters, digits and underscores, so dashes are dropped, e.g.
      // "demo-all-types" becomes "demoalltypes".
      std::string name = info.param.id;
      std::erase(name, '-');
      return name;
    });

TEST_F(DemoBank, ShowcaseSettingsComeThroughTheServer) {
  // Each check reads a setting from a test fetched through the server.
  EXPECT_TRUE(Fetch("demo-all-types").settings.ShowReport);
  const LoadedTest scripted = Fetch("demo-scripted");
  EXPECT_EQ(scripted.settings.TimeLimit, 600);
  EXPECT_EQ(scripted.variableLines.size(), 1u);
  EXPECT_EQ(Fetch("demo-geography").settings.TimeLimit, 300);
  EXPECT_TRUE(Fetch("demo-lab-safety").settings.AllowOnceOnly);
  const LoadedTest arithmetic = Fetch("demo-arithmetic");
  EXPECT_FALSE(arithmetic.settings.AllowPrevious);
  EXPECT_TRUE(arithmetic.settings.DisplayCorrectAnswer);
  const LoadedTest vocabulary = Fetch("demo-vocabulary");
  EXPECT_TRUE(vocabulary.settings.RandomizeQuestions);
  // Each question is asked once.
  EXPECT_EQ(vocabulary.QuizDat.Count(), 5u);
}

// Authoring slips a teacher would only find by sitting the test: an answer key the checker
// cannot read, full marks out of reach, a correct option that is empty, a missing picture.
TEST(DemoBankFiles, EveryQuestionCanBeAnsweredForFullMarks) {
  std::set<std::string> ids;
  for (const auto& path : FilesIn(kDemoFolder / "tests")) {
    SCOPED_TRACE(path.filename().string());
    // Each file is prepared with empty strings for the other two arguments, and must prepare
    // without error.
    const PreparedTest prepared = TestImporter::Prepare(ReadBytes(path), "", "");
    ASSERT_EQ(prepared.error, "");
    LoadedTest test = LoadTestDocument(prepared.test.document, [] { return 0.5; });
    // The loaded id must equal the id Prepare reported, the file naming its own identifier.
    EXPECT_EQ(test.TestID, prepared.test.id) << "the file names its own identifier";
    EXPECT_TRUE(test.TestID.starts_with("demo-"));
    // insert returns false in second when the id was already seen, so each id may appear only once
    // across all files.
    EXPECT_TRUE(ids.insert(test.TestID).second) << test.TestID << " is used twice";
    for (const auto& question : test.QuizDat) {
      SCOPED_TRACE(question->UniqID());
      if (!question->ImageFile().empty()) {
        // A named picture must exist in the pictures folder.
        EXPECT_TRUE(std::filesystem::exists(kDemoFolder / "pictures" / question->ImageFile()));
      }
      if (question->IsSurveyQuestion()) continue;
      const auto qtype = question->Qtype();
      // Outside types 3, 4 and 5 the option numbered by CorrectAnswer must have text.
      if (qtype != 3 && qtype != 4 && qtype != 5) {
        EXPECT_FALSE(question->OptionByNumber(question->CorrectAnswer()).empty());
        continue;
      }
      // For these types Option1 holds the answer key; an empty parse means it could not be read.
      const auto entries = ParseAnswerKey(question->Option1(), qtype);
      ASSERT_FALSE(entries.empty()) << "unreadable key " << question->Option1();
      std::int64_t best = 0, total = 0;
      // best is the largest single entry and total the sum, e.g. entries worth 1, 1 and 2 give
      // best 2 and total 4.
      for (const AnswerKeyEntry& entry : entries) {
        best = std::max(best, entry.points);
        total += entry.points;
      }
      // A typed answer earns one entry's points; a check list every entry's; an essay is capped.
      if (qtype == 3) {
        EXPECT_EQ(best, question->weight());
      } else if (qtype == 4) {
        EXPECT_EQ(total, question->weight());
      } else {
        EXPECT_GE(total, question->weight());
      }
    }
  }
}

// The answers the guide gives for the test of every type, as a test taker enters them: an
// option's text, the typed text, the ticked entries or the essay.
TEST(DemoBankFiles, TheAllTypesAnswersOfTheGuideEarnFullMarks) {
  const std::map<std::string, std::string> answers = {
      {"mars", "Mars"},
      {"triangle", "5 cm"},
      {"author", "Shakespeare"},
      {"mammals", "Dolphin,Bat,Horse"},
      {"seasons",
       "The Earth's axis is tilted, so as it orbits the Sun each half of the Earth "
       "leans towards the Sun for part of the year."},
      {"elements", "Hydrogen"},
      {"mixing", "Green"},
      {"flag", "Ireland"},
      {"confidence", "Fairly confident"},
  };
  const PreparedTest prepared =
      TestImporter::Prepare(ReadBytes(kDemoFolder / "tests" / "all-types.txt"), "", "");
  // A fixed 0.3 for the loader's callable, so the test loads the same way on every run.
  LoadedTest test = LoadTestDocument(prepared.test.document, [] { return 0.3; });
  // One answer per question, and every question must be found in the map, or at throws.
  ASSERT_EQ(test.QuizDat.Count(), answers.size());
  for (const auto& question : test.QuizDat) {
    const std::string& answer = answers.at(question->UniqID());
    const auto qtype = question->Qtype();
    if (qtype == 3 || qtype == 4 || qtype == 5) {
      // Typed, ticked and essay answers go in as text through SetCurrentAnswer2, with the numeric
      // answer set to 0.
      question->SetCurrentAnswer2(answer);
      question->SetCurrentAnswer(0);
    } else {
      // SelectOption matches the option by its text; a CurrentAnswer of 0 afterwards means no
      // option matched.
      question->SelectOption(answer);
      ASSERT_NE(question->CurrentAnswer(), 0) << question->UniqID() << " has no option " << answer;
      question->SetCurrentAnswer(question->CurrentAnswer());
    }
    EXPECT_TRUE(question->IsCorrect()) << question->UniqID();
    // Full marks mean the earned weight equals the question's whole weight.
    EXPECT_EQ(question->CorrectWeight(), question->weight()) << question->UniqID();
  }
  // Answering all nine questions must meet the test's MustAnswer setting.
  EXPECT_EQ(test.QuizDat.NumberAnswered(), test.settings.MustAnswer);
  const Scores score = test.QuizDat.ScoreTest();
  // The nine questions weigh 16 in all, every point is earned, and eight correct answers are
  // counted.
  EXPECT_EQ(score.WeightTotal(), 16);
  EXPECT_EQ(score.WeightCorrect(), 16);
  EXPECT_EQ(score.CorrectAnswers(), 8);
  EXPECT_EQ(score.Grade(), "A+");
}

}  // namespace
}  // namespace orvane::server
