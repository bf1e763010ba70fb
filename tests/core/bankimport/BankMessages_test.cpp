// A teacher's malformed file gets, for each item it cannot take, a line that says where the item
// is, what is wrong with it and what to change.
#include <gtest/gtest.h>

#include "core/bankimport/BankImport.h"

namespace orvane {
namespace {

// Builds a QTI item whose choice interaction answers the response 'RESPONSE' with choices A and B.
// The declaration is spliced in right after the opening tag, so a case can leave the
// responseDeclaration out, give it no correctResponse, or have it name C, a choice the item lacks.
std::string QtiChoice(const std::string& declaration) {
  return R"(<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="q1" title="Rivers">)" +
         declaration + R"(
  <itemBody>
    <choiceInteraction responseIdentifier="RESPONSE" maxChoices="1">
      <prompt>The longest river?</prompt>
      <simpleChoice identifier="A">Nile</simpleChoice>
      <simpleChoice identifier="B">Thames</simpleChoice>
    </choiceInteraction>
  </itemBody>
</assessmentItem>)";
}

std::string MoodleQuiz(const std::string& questions) {
  return "<?xml version=\"1.0\"?>\n<quiz>\n"
         "  <question type=\"category\"><category><text>$course$/Rivers</text></category>"
         "</question>\n" +
         questions + "</quiz>\n";
}

// One malformed file and the report line it must get. The name also names the test case.
struct Malformed {
  const char* name;
  std::string file;
  // The first item's line of the report, after the file's name.
  std::string line;
};

// Lets gtest print a case as its name instead of dumping the whole file text into failure
// messages.
void PrintTo(const Malformed& malformed, std::ostream* out) {
  *out << malformed.name;
}

class MalformedFiles : public ::testing::TestWithParam<Malformed> {};

// Each file is imported alone, with no package files to read, as source 'bank' with prefix 't'.
// Only the first report line is checked, so later items in a file do not matter.
TEST_P(MalformedFiles, SayWhereWhatAndWhatToDo) {
  const BankImport imported = ImportQuestionBank(GetParam().file, nullptr, "bank", "t");
  const std::vector<std::string> lines = FormatItemReports("bank", imported.reports);
  // An empty report means the import failed as a whole; its error is streamed so the failure says
  // why.
  ASSERT_FALSE(lines.empty()) << imported.error;
  EXPECT_EQ(lines.front(), "bank: " + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    BankImport, MalformedFiles,
    ::testing::Values(
        Malformed{"GiftBlockNotClosed",
                  "// Chapter 4\n::Force::The unit of force? {\n=Newton\n~Joule\n\n"
                  "::Mass::The unit of mass? {=kg ~g}\n",
                  "question 1 (line 2) 'Force': not converted: its answer block opened on line 2 "
                  "has no closing '}': end its answers with '}', and leave a blank line between "
                  "questions"},
        Malformed{"GiftBlockRunningIntoTheNextQuestion",
                  "::A::Capital of France?\n{=Paris ~Rome\n::B::Capital of Spain? {=Madrid}\n",
                  "question 1 (line 1) 'A': not converted: its answer block opened on line 2 has "
                  "no closing '}' before the next '{' on line 3: end its answers with '}', and "
                  "leave a blank line between questions"},
        Malformed{"GiftWithoutText", "::A::{=x ~y}\n",
                  "question 1 (line 1) 'A': not converted: it has no question text: write the "
                  "question before its '{'"},
        Malformed{"GiftNotANumber", "Two and two? {#four}\n",
                  "question 1 (line 1): not converted: 'four' is not a number, a number with a "
                  "tolerance or a range: write it as {#5}, {#5:0.5} or {#4..6}"},
        Malformed{"GiftToleranceNarrowerThanItsDecimals", "Two and two? {#4:0.5}\n",
                  "question 1 (line 1): converted with a change: the range 3.5 to 4.5 is "
                  "accepted as the typed answer 4, in the answer's decimals; other numbers in it, "
                  "such as 4.5, are refused"},
        Malformed{"MoodleUnknownType",
                  MoodleQuiz("  <question type=\"ddwtos\"><name><text>Drag</text></name>"
                             "<questiontext><text>Drag [[1]]</text></questiontext></question>\n"),
                  "question 1 (line 4) 'Drag': not converted: the question type 'ddwtos' has no "
                  "Orvane counterpart: make it a multiple choice, true/false, short answer, "
                  "numerical, matching or essay question"},
        Malformed{"MoodleChoiceWithoutAnswers",
                  MoodleQuiz("\n\n  <question type=\"multichoice\"><name><text>Nile</text></name>"
                             "<questiontext><text>Longest?</text></questiontext>"
                             "<single>true</single></question>\n"),
                  "question 1 (line 6) 'Nile': not converted: it has no answers: give it its "
                  "<answer> elements"},
        Malformed{"QtiWithoutResponseDeclaration", QtiChoice(""),
                  "item 1 'Rivers': not converted: its interaction answers the response "
                  "'RESPONSE', which no responseDeclaration declares: add a responseDeclaration "
                  "of that identifier with a correctResponse"},
        Malformed{"QtiWithoutCorrectResponse",
                  QtiChoice("<responseDeclaration identifier=\"RESPONSE\" cardinality=\"single\" "
                            "baseType=\"identifier\"/>"),
                  "item 1 'Rivers': not converted: its responseDeclaration 'RESPONSE' has no "
                  "correctResponse: add one that gives the right answer"},
        Malformed{"QtiCorrectResponseNamingNoChoice",
                  QtiChoice("<responseDeclaration identifier=\"RESPONSE\" cardinality=\"single\" "
                            "baseType=\"identifier\"><correctResponse><value>C</value>"
                            "</correctResponse></responseDeclaration>"),
                  "item 1 'Rivers': not converted: its correct response 'C' is none of its "
                  "choices' identifiers: name the right choice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedXml, NamesTheLineAndTheTagThatDoesNotClose) {
  const BankImport imported = ImportQuestionBank(
      "<?xml version=\"1.0\"?>\n<quiz>\n  <question type=\"truefalse\">\n"
      "    <questiontext><text>The sky is blue</text>\n  </question>\n</quiz>\n",
      nullptr, "bank", "t");
  EXPECT_EQ(imported.error,
            "the XML cannot be read: line 5: the end tag '</question>' does not close the element "
            "open there: an element opened before it is not closed");
}

}  // namespace
}  // namespace orvane
