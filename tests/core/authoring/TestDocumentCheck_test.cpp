#include "core/authoring/TestDocumentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane {
namespace {

// A header and one sound question, so the case's own line is line 3.
const std::string kGood =
    "{HEADER}|Check|0|0|True|False|0|False||True|False|False\n"
    "ok|Fine?|1|1|1||a|b||||0|0|0|\n";

std::string Document(const std::string& line) {
  return kGood + line + "\n";
}

// Joins the fields with "|:|" in this order: the marker, the name Demo/T, a note, the flags "1,1",
// the events, an empty field, the actions and a closing empty field. A case built this way varies
// only in its events or its actions.
std::string Trigger(const std::string& events, const std::string& actions) {
  return Document("{TRIGGER}|:|Demo/T|:|note|:|1,1|:|" + events + "|:||:|" + actions + "|:|");
}

// Puts the script behind a "Do;0;" prefix, as the actions of a trigger fired by "Start;0;". A
// script case then differs from a sound trigger only in its script.
std::string Action(const std::string& script) {
  return Trigger("Start;0;", "Do;0;" + script);
}

// When withPictures is true, the check receives a picture set holding only map.png, so a reference
// to any other picture is reported. When it is false, no set is passed.
struct BadDocument {
  const char* name;
  std::string text;
  std::size_t line;
  ProblemSeverity severity;
  const char* message;
  bool withPictures = false;
};

constexpr ProblemSeverity kError = ProblemSeverity::Error;
constexpr ProblemSeverity kWarning = ProblemSeverity::Warning;

// Formats every problem under the file name "doc", one per line, so a failed expectation prints
// everything the checker reported. An empty result means no problems at all.
std::string Describe(const std::vector<DocumentProblem>& problems) {
  std::string text;
  for (const DocumentProblem& problem : problems) text += FormatProblem("doc", problem) + "\n";
  return text;
}

class BadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

// Each document has exactly one fault: the checker names its line, and reports no other error,
// so a sound document part never raises a false alarm.
TEST_P(BadDocumentTest, ReportsTheFaultOnItsLine) {
  const BadDocument& bad = GetParam();
  // The set must outlive the call, because only its address is passed.
  const std::set<std::string> pictures{"map.png"};
  const std::vector<DocumentProblem> problems =
      CheckTestDocument(bad.text, bad.withPictures ? &pictures : nullptr);
  // A match needs the same line, the same severity and the expected words anywhere in the message.
  // The table therefore lists message fragments rather than whole messages.
  const bool found = std::ranges::any_of(problems, [&](const DocumentProblem& problem) {
    return problem.line == bad.line && problem.severity == bad.severity &&
           problem.message.find(bad.message) != std::string::npos;
  });
  EXPECT_TRUE(found) << Describe(problems);
  // An error case must raise exactly one error, and a warning case none. A second fault found in
  // the sound lines therefore fails here, even when the expected problem was found.
  const auto errors = std::ranges::count(problems, kError, &DocumentProblem::severity);
  EXPECT_EQ(errors, bad.severity == kError ? 1 : 0) << Describe(problems);
}

// Fields are split on '|' and the trailing empty field counts. kGood's record has 15 fields, so
// dropping one empty field gives 14 and adding one gives 16. The Binary text gets an explicit
// length of 18: the 11 bytes of "{HEADER}|T\n" plus the 7 of the record. That length keeps its NUL
// byte, which would otherwise end the literal.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadDocumentTest,
    ::testing::Values(
        BadDocument{"FewerFields", Document("q3|Q?|1|1|1||a|b|||0|0|0|"), 3, kError,
                    "question 'q3' has 14 fields, a question has 15"},
        BadDocument{"MoreFields", Document("q3|Q?|1|1|1||a|b|||||0|0|0|"), 3, kError,
                    "question 'q3' has 16 fields, a question has 15"},
        BadDocument{"NotANumber", Document("q3|Q?|x|1|1||a|b||||0|0|0|"), 3, kError,
                    "the correct answer (position 2) is 'x', not a number"},
        BadDocument{"NoteLine", Document("# Chapter 2"), 3, kError,
                    "'# Chapter 2' is not a question record"},
        BadDocument{"UnknownType", Document("q3|Q?|1|1|1||a|b||||7|0|0|"), 3, kError,
                    "there is no question type 7"},
        BadDocument{"KeyWithoutPoints", Document("q3|Capital?||1|1||Paris|||||3|0|0|"), 3, kError,
                    "the answer-key entry 'Paris' has no points"},
        BadDocument{"FullMarksOutOfReach", Document("q3|Capital?||2|1||Paris;1|||||3|0|0|"), 3,
                    kWarning, "the best answer earns 1 of the question's weight 2"},
        BadDocument{"CorrectAnswerOnEmptyOption", Document("q3|Q?|3|1|1||a|b||||0|0|0|"), 3, kError,
                    "the correct answer 3 does not point at a filled option"},
        BadDocument{"DuplicateIdentifier", Document("ok|Again?|1|1|1||a|b||||0|0|0|"), 3, kError,
                    "the question identifier 'ok' is used already on line 2"},
        BadDocument{"CommaInIdentifier", Document("q3,q4|Q?|1|1|1||a|b||||0|0|0|"), 3, kError,
                    "the question identifier 'q3,q4' holds a ','"},
        BadDocument{"PictureNotInDatabase", Document("q3|Q?|1|1|1||a|b||||0|0|0|flag.png"), 3,
                    kError, "the picture 'flag.png' is not in the database", true},
        BadDocument{"ByteOrderMark", "\xEF\xBB\xBF" + kGood, 1, kError, "byte-order mark"},
        BadDocument{"Utf8Text", Document("q3|Caf\xC3\xA9?|1|1|1||a|b||||0|0|0|"), 3, kWarning,
                    "looks like UTF-8"},
        BadDocument{"NoWindows1252Form", Document("q3|Go \xE2\x86\x92|1|1|1||a|b||||0|0|0|"), 3,
                    kError,
                    "(U+2192, rightwards arrow) has no Windows-1252 form; in a statement shown as "
                    "an HTML page write it as &#8594;"},
        BadDocument{"Empty", "", 1, kError, "the document is empty"},
        BadDocument{"Binary", std::string("{HEADER}|T\nq1|a\0b|", 18), 2, kError, "binary data"},
        BadDocument{"NoQuestions", "{HEADER}|Check|0\n", 1, kError, "has no questions"},
        BadDocument{"MisspeltMarker", Document("{Header}|Check|0"), 3, kError,
                    "write it as '{HEADER}'"},
        BadDocument{"HeaderNotANumber", Document("{HEADER}|Check|0|ten"), 3, kError,
                    "time limit (position 3) is 'ten'"},
        BadDocument{"TriggerWithoutSevenFields",
                    Document("{TRIGGER}|:|Demo/T|:|note|:|1,1|:|Start;0;"), 3, kError,
                    "the trigger line has 5 fields"},
        BadDocument{"TriggerFlags", Document("{TRIGGER}|:|Demo/T|:|note|:|on|:||:||:||:|"), 3,
                    kError, "its flags 'on' do not begin with 1 or 0"},
        BadDocument{"UnknownFunction", Action("DispMesage(Hello)"), 3, kError,
                    "there is no function 'DispMesage'"},
        BadDocument{"BlankBeforeName", Action("DispMessage(Concatenate(a, Max(1,2)))"), 3, kError,
                    "the blank before 'Max('"},
        BadDocument{"UndefinedVariable", Action("DispMessage(%score%)"), 3, kError,
                    "the variable 'score' is used but no {VARIABLES} line defines it"},
        BadDocument{"SetVarOfUndefinedVariable", Action("SetVar(hints,1)"), 3, kError,
                    "SetVar sets 'hints'"},
        BadDocument{"EventWithoutParentheses", Trigger("Next;5;Next", "Do;0;DoNothing()"), 3,
                    kError, "no \"(...)\" part, so the trigger fires on every button"},
        BadDocument{"UnbalancedParentheses", Action("DispMessage(Hello"), 3, kError,
                    "do not pair up"},
        BadDocument{"ColonInText", Action("DispMessage(Note: read it)"), 3, kWarning,
                    "a ':' inside a call reaches the function as ';'; write it as %65"},
        BadDocument{"ColonInsideTwoCalls", Action("DispMessage(Concatenate(Time: ,TimeLeft()))"), 3,
                    kWarning, "inside 2 calls write it as %2565"},
        BadDocument{"ColonEscapedForOneCallInsideTwo",
                    Action("DispMessage(Concatenate(Time%65 ,TimeLeft()))"), 3, kWarning,
                    "inside 2 calls write it as %2565"},
        BadDocument{"ParenthesesInText", Action("DispMessage(Well done (really))"), 3, kWarning,
                    "reads the parentheses after 'Well done '"}),
    [](const auto& info) { return std::string(info.param.name); });

// hints is defined on the line after the trigger that reads and sets it, yet nothing is reported.
// A {VARIABLES} line counts for every trigger, wherever it stands.
TEST(TestDocumentCheckTest, VariablesDefinedAnywhereServeEveryTrigger) {
  const std::string text = kGood +
                           "{TRIGGER}|:|Demo/T|:||:|1,1|:|Start;0;|:||:|Count;0;SetVar(hints,"
                           "Arithmetic(%hints%,+,1))|:|\n"
                           "{VARIABLES}|:|hints,2,0\n";
  EXPECT_EQ(Describe(CheckTestDocument(text)), "");
}

TEST(TestDocumentCheckTest, CrLfLinesAndBlankLinesKeepTheirNumbers) {
  const std::vector<DocumentProblem> problems =
      CheckTestDocument("{HEADER}|T|0\r\n\r\nok|Q?|1|1|1||a|b||||0|0|0|\r\nbad|Q?\r\n");
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_EQ(problems[0].line, 4u);
}

// Binary mode hands CR LF pairs and byte-order marks to the checker unchanged.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The demo documents are the examples teachers copy, so each must pass without an error.
TEST(TestDocumentCheckTest, EveryDemoDocumentHasNoError) {
  // The folder is found through ORVANE_SOURCE_DIR, so the check reads the source tree rather than
  // the build output.
  const std::filesystem::path folder = std::filesystem::path(ORVANE_SOURCE_DIR) / "demo" / "tests";
  // Counts the .txt documents seen, so a folder with none fails instead of passing with nothing
  // checked.
  std::size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    const std::vector<DocumentProblem> problems = CheckTestDocument(ReadFile(entry.path()));
    // Warnings are allowed; only an error fails a demo. The problems are printed so that the
    // failure names them.
    EXPECT_FALSE(HasErrors(problems)) << entry.path() << "\n" << Describe(problems);
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace orvane
