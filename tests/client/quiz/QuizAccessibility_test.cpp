// What a screen reader reads of the test window, its finishing box and the report, taken through
// Qt's accessibility interfaces as an assistive technology's bridge takes it: every control is
// known by what a sighted student reads on it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "client/platform/MessageBoxPrompter.h"
#include "client/quiz/Quiz.h"
#include "client/quiz/TestReport.h"
#include "core/quiz/Questions.h"
#include "support/client/QuizHarness.h"
#include "support/client/TestDocumentBuilder.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::QuestionRecord;
using support::TestDocument;

/// One node of the accessible tree as a screen reader meets it.
struct Node {
  // NoRole by default, so an unread node never matches a real role in Find.
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  QString value;
  QString description{};
  /// The whole text through the text interface; empty without one.
  QString text{};
  // Tells a node without a text interface apart from one whose text is empty.
  bool hasText = false;
  // Taken from the node's state; TreeItem entries of a check list must have it.
  bool checkable = false;
};

// Depth-first walk that records a node before its children. It stops at a null interface, at a
// depth beyond 40, and at an invisible node, whose whole subtree is skipped.
void Collect(QAccessibleInterface* node, std::vector<Node>& nodes, int depth = 0) {
  if (node == nullptr || depth > 40 || node->state().invisible) return;
  Node read;
  read.role = node->role();
  read.name = node->text(QAccessible::Name);
  read.value = node->text(QAccessible::Value);
  read.description = node->text(QAccessible::Description);
  if (QAccessibleTextInterface* text = node->textInterface()) {
    read.hasText = true;
    // Reads the full text, from offset 0 to the character count.
    read.text = text->text(0, text->characterCount());
  }
  read.checkable = node->state().checkable;
  nodes.push_back(read);
  for (int index = 0; index < node->childCount(); ++index) {
    Collect(node->child(index), nodes, depth + 1);
  }
}

// The root comes first, then its descendants in child order.
std::vector<Node> Tree(QObject* root) {
  std::vector<Node> nodes;
  Collect(QAccessible::queryAccessibleInterface(root), nodes);
  return nodes;
}

// Returns the first node with that role and exactly that name, or null if none matches. The
// pointer points into the vector and is valid only while the vector lives.
const Node* Find(const std::vector<Node>& nodes, QAccessible::Role role, const QString& name) {
  for (const Node& node : nodes) {
    if (node.role == role && node.name == name) return &node;
  }
  return nullptr;
}

// Roles print as their integer enum values, for failure messages that list the whole tree.
QString Dump(const std::vector<Node>& nodes) {
  QString dump;
  for (const Node& node : nodes) {
    dump += QString("\n  role %1 name \"%2\" value \"%3\"")
                .arg(static_cast<int>(node.role))
                .arg(node.name, node.value);
  }
  return dump;
}

// caption|mode|limit|previous|feedback|must answer|once only||sessions|report|randomize
std::string Header(int limitSeconds = 0) {
  // Header(185) yields "Planets|0|185|True|...", placing the time limit in seconds third.
  return "Planets|0|" + std::to_string(limitSeconds) + "|True|False|0|False||True|False|False";
}

struct Expected {
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  /// How the description ends: options are shuffled, so "of 3" rather than "Option 1 of 3".
  QString description = {};
};

struct TypeCase {
  const char* name;
  QuestionRecord record;
  std::vector<Expected> expected;
};

class QuizAccessibilityTest : public testing::TestWithParam<TypeCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  Quiz* Window() { return m_quiz.Window(); }

  support::QuizHarness m_quiz;
};

TEST_P(QuizAccessibilityTest, EveryQuestionTypeReadsAsItShows) {
  const TypeCase& type = GetParam();
  // The record appears twice, so the window shows "Question: 1 of 2" and the navigator has a
  // second entry.
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", {type.record, type.record})));
  const std::vector<Node> nodes = Tree(Window());
  for (const Expected& expected : type.expected) {
    const Node* found = Find(nodes, expected.role, expected.name);
    ASSERT_NE(found, nullptr) << expected.name.toStdString() << Dump(nodes).toStdString();
    // A check list's entries say that they are checked or not.
    if (expected.role == QAccessible::TreeItem) {
      EXPECT_TRUE(found->checkable) << expected.name.toStdString();
    }
    // An empty expected description means the description is not checked.
    if (!expected.description.isEmpty()) {
      EXPECT_TRUE(found->description.endsWith(expected.description))
          << expected.name.toStdString() << ": " << found->description.toStdString();
    }
  }
  // The question frame and the navigator read as the student sees them.
  EXPECT_NE(Find(nodes, QAccessible::Grouping, "Question: 1 of 2"), nullptr);
  EXPECT_NE(Find(nodes, QAccessible::ListItem, "Question 1: not answered, shown now"), nullptr);
  EXPECT_NE(Find(nodes, QAccessible::Button, "Next"), nullptr);
  EXPECT_NE(Find(nodes, QAccessible::Button, "Skip"), nullptr);
  // No control stands in under a placeholder name.
  for (const Node& node : nodes) {
    // "Option " is seven characters, so this rejects "Option" plus at most one character, such as
    // "Option 1"; "Option 10" is nine characters and would pass.
    EXPECT_FALSE(node.name.startsWith("Option ") && node.name.size() <= 8)
        << node.name.toStdString();
    EXPECT_NE(node.name, "Question text");
  }
}

const QuestionRecord kPlanet{
    "q1", "Which planet is called the Red Planet?", "1", "1", {"Mars", "Venus", "Jupiter"}};
const QuestionRecord kCapital{"q2", "Capital of France?", "", "1", {"Paris;1"}, "3"};
const QuestionRecord kColours{
    "q3", "Primary colours?", "", "1", {"Red;1;True<FILL>Green;1;False<FILL>Blue;1;True"}, "4"};
const QuestionRecord kEssay{"q4", "Why do we have seasons?", "", "1", {"tilt;1"}, "5"};
// The statement is HTML; the later test expects its text interface to offer "Mars is the Red
// Planet." with the tags gone.
const QuestionRecord kPage{
    "q5", "<p>Mars is the <b>Red Planet</b>.</p>", "1", "1", {"Yes", "No"}, "0", "", "1"};

INSTANTIATE_TEST_SUITE_P(
    Types, QuizAccessibilityTest,
    testing::Values(TypeCase{"singleChoice",
                             kPlanet,
                             {{QAccessible::StaticText, "Which planet is called the Red Planet?"},
                              {QAccessible::RadioButton, "Mars", " of 3"},
                              {QAccessible::RadioButton, "Venus", " of 3"},
                              {QAccessible::RadioButton, "Jupiter", " of 3"},
                              {QAccessible::Grouping, "Options"}}},
                    TypeCase{"typed",
                             kCapital,
                             {{QAccessible::StaticText, "Capital of France?"},
                              {QAccessible::EditableText, "Enter Answer Here", "A one-line answer"},
                              {QAccessible::Grouping, "Answer"}}},
                    TypeCase{"checkAll",
                             kColours,
                             {{QAccessible::StaticText, "Primary colours?"},
                              {QAccessible::Grouping, "Options - Check all that apply."},
                              {QAccessible::TreeItem, "Red"},
                              {QAccessible::TreeItem, "Green"},
                              {QAccessible::TreeItem, "Blue"}}},
                    TypeCase{"essay",
                             kEssay,
                             {{QAccessible::StaticText, "Why do we have seasons?"},
                              {QAccessible::EditableText, "Enter Answer Here",
                               "An answer of several lines; Enter starts a new line"}}},
                    TypeCase{"htmlPage",
                             kPage,
                             {{QAccessible::RadioButton, "Yes", " of 2"},
                              {QAccessible::RadioButton, "No", " of 2"}}}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(QuizAccessibilityTest, TheStatementAndThePageOfferTheirText) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", {kPlanet, kPage})));
  std::vector<Node> nodes = Tree(Window());
  const Node* statement =
      Find(nodes, QAccessible::StaticText, QString::fromUtf8(kPlanet.statement));
  ASSERT_NE(statement, nullptr);
  // A reader that reads by character or word gets the question through the text interface.
  EXPECT_TRUE(statement->hasText);
  EXPECT_EQ(statement->text, QString::fromUtf8(kPlanet.statement));
  // Skip moves to the second question, so the tree is read again for the page.
  m_quiz.Driver().Skip();
  nodes = Tree(Window());
  bool pageRead = false;
  for (const Node& node : nodes) {
    if (node.hasText && node.text.contains("Mars is the Red Planet.")) pageRead = true;
  }
  EXPECT_TRUE(pageRead) << Dump(nodes).toStdString();
}

TEST_F(QuizAccessibilityTest, TheClockIsTimeLeftWithItsWholeMinutesAsValue) {
  // 185 seconds reads as "3 minutes" with a current value of 3: only whole minutes count, and the
  // 5 extra seconds are dropped.
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(185), "T1", {kPlanet})));
  const std::vector<Node> nodes = Tree(Window());
  const Node* clock = Find(nodes, QAccessible::StaticText, "Time left");
  ASSERT_NE(clock, nullptr) << Dump(nodes).toStdString();
  EXPECT_EQ(clock->value, "3 minutes");
  EXPECT_EQ(clock->description, "The test's clock, counting down to the end of its time limit");
  QAccessibleInterface* access =
      QAccessible::queryAccessibleInterface(Window()->findChild<QWidget*>("TimeLeft"));
  ASSERT_NE(access->valueInterface(), nullptr);
  EXPECT_EQ(access->valueInterface()->currentValue().toInt(), 3);
  // A script sets the clock to its last minute: the value says so.
  Window()->SetLimitLabel("45");
  EXPECT_EQ(access->text(QAccessible::Value), "less than a minute");
}

TEST_F(QuizAccessibilityTest, StatusTextsAndScriptButtonsReadAsTheirCaptions) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", {kPlanet})));
  // Button 1 is given the caption Hint, so no node may keep the placeholder name "Custom 1".
  Window()->ScriptHostAdapter().ShowCustomButton(1, "Hint");
  Window()->ScriptHostAdapter().SetStatusCaption("Hints left: 2");
  // Lets the queued updates of the button and status text apply before the tree is read.
  support::ProcessPendingEvents();
  const std::vector<Node> nodes = Tree(Window());
  const Node* hint = Find(nodes, QAccessible::Button, "Hint");
  ASSERT_NE(hint, nullptr) << Dump(nodes).toStdString();
  EXPECT_EQ(hint->description, "A button the test's author added");
  EXPECT_NE(Find(nodes, QAccessible::StaticText, "Hints left: 2"), nullptr);
  EXPECT_EQ(Find(nodes, QAccessible::Button, "Custom 1"), nullptr);
}

/// The message box a real prompter shows, read while it is open, then answered with its default.
struct ReadBox {
  std::vector<Node> nodes;
  QString defaultButton;
};

ReadBox ShowAndRead(const Prompt& prompt) {
  ReadBox read;
  // Show blocks in the box's modal loop, so this zero-delay timer fires inside it. It reads the
  // open box, then clicks its default button to close it. If no modal box or no default button is
  // found, the matching fields stay empty.
  QTimer::singleShot(0, [&read] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    read.nodes = Tree(box);
    if (QPushButton* chosen = box->defaultButton()) {
      read.defaultButton = chosen->text();
      chosen->click();
    }
  });
  MessageBoxPrompter prompter;
  prompter.Show(prompt);
  return read;
}

TEST(QuizBoxesAccessibilityTest, TheFinishingBoxReadsItsTextAndButtons) {
  const QString text =
      "1 of 2 answered.\r\nNot answered: question 2.\r\nSubmit your answers for scoring now?";
  const ReadBox box = ShowAndRead({"Finish the Test", text, PromptButtons::SubmitOrReturn});
  bool textRead = false;
  for (const Node& node : box.nodes) {
    if (node.name.contains("Not answered: question 2.") ||
        node.text.contains("Not answered: question 2.")) {
      textRead = true;
    }
  }
  EXPECT_TRUE(textRead) << Dump(box.nodes).toStdString();
  EXPECT_NE(Find(box.nodes, QAccessible::Button, "Submit"), nullptr);
  EXPECT_NE(Find(box.nodes, QAccessible::Button, "Back to the test"), nullptr);
  // The default button's text keeps its "&" mnemonic marker, while its accessible name, checked
  // above, does not.
  EXPECT_EQ(box.defaultButton, "&Back to the test");
}

TEST(QuizBoxesAccessibilityTest, ABoxThatDiscardsDefaultsToNo) {
  // No caption; noByDefault makes No the default button rather than Yes.
  Prompt prompt{{}, "Close the test? It is not scored.", PromptButtons::YesNo};
  prompt.noByDefault = true;
  EXPECT_EQ(ShowAndRead(prompt).defaultButton, "&No");
}

TEST(QuizBoxesAccessibilityTest, TheReportIsReadAsItsText) {
  Questions set;
  Questions::QuestionPtr partly = set.AddObj("");
  partly->SetQtype(Question::kTypedAnswer);
  partly->SetStatement("Name a primary colour");
  partly->SetWeight(2);
  partly->SetOption1("Red;1<FILL>Blue;2");
  // Answered so that the report calls the question partly right.
  partly->SetCurrentAnswer2("Red");
  auto* report = new TestReport;
  report->Summary = "Results for test Colours.";
  report->GenerateReport(set, true);
  const std::vector<Node> nodes = Tree(report);
  // The whole report is read as one editable text node named Test Summary.
  const Node* page = Find(nodes, QAccessible::EditableText, "Test Summary");
  ASSERT_NE(page, nullptr) << Dump(nodes).toStdString();
  EXPECT_TRUE(page->text.contains("Question 1: Name a primary colour")) << page->text.toStdString();
  EXPECT_TRUE(page->text.contains("You got this question partly right."))
      << page->text.toStdString();
  report->close();
}

}  // namespace
}  // namespace orvane::client
