// Every window of the sign-in, test list, password, report, picture and script dialog kind fits
// a small screen, shows its controls and texts whole, and can be used with the keyboard and a
// screen reader.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/quiz/ImageViewer.h"
#include "client/quiz/TestReport.h"
#include "client/quiz/dlgCustomForm.h"
#include "client/signin/ChangePwd.h"
#include "client/signin/SignIn.h"
#include "client/signin/TestList.h"
#include "core/quiz/Questions.h"
#include "core/script/CustomDialog.h"
#include "support/client/AccessCheck.h"
#include "support/client/LayoutCheck.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::SignInHarness;

// A long test name that the test list and the report summary must show without cutting it at small
// screen widths.
const std::string kLongName =
    "Introduction to Laboratory Safety, Chemical Handling and Emergency Procedures (2026)";

/// The windows under test, each opened the way the student meets it.
class WindowLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    // Signs in with two tests, records separated by "||" and each written "id|name"; the first
    // carries kLongName.
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|" + kLongName + "||T2|Algebra"));
  }
  void TearDown() override {
    // Only windows created through Keep are deleted here. A QPointer turns null once its window is
    // destroyed, and deleting null does nothing, so a window already gone is not deleted twice.
    for (QPointer<QWidget>& window : m_opened) delete window.data();
  }

  // A window under test: its name for SCOPED_TRACE and a function that opens it on the fixture.
  struct Window {
    const char* name;
    std::function<QWidget*(WindowLayoutTest&)> open;
  };
  // Each test opens these in order on one fixture, so windows opened earlier are still open when
  // the later ones are checked.
  static std::vector<Window> Windows() {
    return {
        {"sign-in", [](WindowLayoutTest& t) { return t.ShowSignIn(); }},
        {"test list", [](WindowLayoutTest& t) { return t.m_harness.Windows().TestListWindow(); }},
        {"waiting test list", [](WindowLayoutTest& t) { return t.WaitingTestList(); }},
        {"password", [](WindowLayoutTest& t) { return t.PasswordWindow(); }},
        {"report", [](WindowLayoutTest& t) { return t.Report(); }},
        {"picture viewer", [](WindowLayoutTest& t) { return t.Viewer(); }},
        {"script dialog", [](WindowLayoutTest& t) { return t.ScriptDialog(); }},
    };
  }

  QWidget* ShowSignIn() {
    m_harness.Window().show();
    return &m_harness.Window();
  }
  // Builds its own TestList with a waiting text instead of the one the harness holds; Keep makes
  // TearDown delete it.
  QWidget* WaitingTestList() {
    auto* list = Keep(new TestList(m_harness.Client()));
    list->SetWaitingText("Submitting Score to server...");
    list->show();
    return list;
  }
  QWidget* PasswordWindow() {
    // Reaches the password window through the test list's mnuChangePassword action, the way a
    // student opens it.
    m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuChangePassword")->trigger();
    return m_harness.Windows().ChangePwdWindow();
  }
  QWidget* Report() {
    // One question with a long statement and a long option, answered correctly, so the report has
    // one row whose texts must wrap.
    Questions::QuestionPtr question = m_questions.AddObj("");
    question->SetStatement(
        "Which of these must you do first when a chemical splashes into your "
        "eyes, before you tell the supervisor or look for the first-aid kit?");
    question->SetOption1("Rinse them at the eyewash station for fifteen minutes");
    question->SetCorrectAnswer(1);
    question->SetCurrentAnswer(1);
    auto* report = Keep(new TestReport);
    report->Summary = "Results for test " + kLongName + ".";
    report->GenerateReport(m_questions, true);
    return report;
  }
  QWidget* Viewer() {
    // The picture is far larger than both screen sizes checked below, so the viewer passes only if
    // it does not size itself to the image.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    auto* viewer = Keep(new ImageViewer);
    viewer->ShowImage(picture);
    return viewer;
  }
  QWidget* ScriptDialog() {
    m_dialog.SetTitle("Before you go on");
    m_dialog.AddButton("Continue");
    // A long button label, so the dialog's button row has to fit a long text.
    m_dialog.AddButton("Take me back to the question I skipped");
    auto* dialog = Keep(new dlgCustomForm(
        1, [](int) {}, [] {}));
    dialog->Follow(m_dialog);
    dialog->show();
    return dialog;
  }
  template <typename W>
  W* Keep(W* window) {
    // Stored as a QPointer so TearDown can delete the window, or skip it if it has already been
    // destroyed.
    m_opened.emplace_back(window);
    return window;
  }

  SignInHarness m_harness;
  Questions m_questions;
  // As a member, the dialog description lives until the fixture ends, which is after every window
  // opened in the test.
  orvane::CustomDialog m_dialog{1};
  std::vector<QPointer<QWidget>> m_opened;
};

TEST_F(WindowLayoutTest, EveryWindowFitsASmallScreenWithItsTextsWhole) {
  for (const Window& row : Windows()) {
    SCOPED_TRACE(row.name);
    QWidget* window = row.open(*this);
    ASSERT_NE(window, nullptr);
    // Lets pending show and layout events run so the size and visibility read below are final.
    support::ProcessPendingEvents();
    ASSERT_TRUE(window->isVisible());
    // Every window is checked at two small screen sizes. ADD_FAILURE records each fault and
    // carries on, so a single run lists every fault of every window.
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800)}) {
      SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
      for (const QString& fault : support::LayoutFaults(*window, screen)) {
        ADD_FAILURE() << fault.toStdString();
      }
    }
  }
}

TEST_F(WindowLayoutTest, EveryWindowHasUniqueMnemonicsAndDescribedControls) {
  for (const Window& row : Windows()) {
    SCOPED_TRACE(row.name);
    QWidget* window = row.open(*this);
    ASSERT_NE(window, nullptr);
    // Mnemonic and description faults do not depend on screen size, so each window is checked
    // once.
    for (const QString& fault : support::AccessFaults(*window)) {
      ADD_FAILURE() << fault.toStdString();
    }
  }
}

// The windows open at the size their content needs and stay there: filling the list or a new
// status text does not grow them.
TEST_F(WindowLayoutTest, WindowsDoNotGrowByThemselves) {
  // The list's size is taken before a new list arrives whose only name is kLongName written twice.
  // After the row appears and layout has settled, the size must be unchanged.
  TestList* list = m_harness.Windows().TestListWindow();
  const QSize listSize = list->size();
  m_harness.Server().Send({"Status->TestListAuth", "", "T3|" + kLongName + " " + kLongName, ""});
  auto* rows = list->findChild<QTreeWidget*>("TestList");
  ASSERT_TRUE(support::WaitUntil([&] { return rows->topLevelItemCount() == 1; }));
  support::ProcessPendingEvents();
  EXPECT_EQ(list->size(), listSize);

  SignIn& signIn = m_harness.Window();
  signIn.show();
  support::ProcessPendingEvents();
  const QSize signInSize = signIn.size();
  // Dropping the connection changes the sign-in status text to "Not Connected!", and the longer
  // text must not widen the window.
  m_harness.Server().DropConnections();
  ASSERT_TRUE(support::WaitUntil([&] { return m_harness.Status() == "Not Connected!"; }));
  EXPECT_EQ(signIn.size(), signInSize);
}

}  // namespace
}  // namespace orvane::client
