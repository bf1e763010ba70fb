/*
 * Checks the change-password window opened from the test list. The fixture signs in through
 * SignInHarness, triggers the list's mnuChangePassword action and keeps pointers to the list and
 * the ChangePwd window. Tests fill the Pwd1 and Pwd2 boxes, press Ok, Enter or Esc, and then read
 * what the fake server received as ChangePWD. They also check that the list's Start, Logout and
 * Change Password items are disabled while the window is open and enabled again once it closes,
 * whether by confirmation, Esc or close. A dropped connection is expected to close the window
 * together with the list.
 */
#include "client/signin/ChangePwd.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <string>

#include "client/signin/SignIn.h"
#include "client/signin/TestList.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::SignInHarness;
using support::WaitUntil;

class ChangePwdTest : public testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion in SetUp stops the test before its body runs, so the bodies may assume a
    // signed-in list and an open window.
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith("0", "T1|Algebra"));
    m_list = m_harness.Windows().TestListWindow();
    // The window is read right after the trigger with no wait, so the action must open it at once.
    m_list->findChild<QAction*>("mnuChangePassword")->trigger();
    m_window = m_harness.Windows().ChangePwdWindow();
    ASSERT_NE(m_window, nullptr);
  }

  QLineEdit* Pwd(const char* name) const { return m_window->findChild<QLineEdit*>(name); }
  QPushButton* Ok() const { return m_window->findChild<QPushButton*>("Ok"); }
  /// Whether the test list's "&Start Test", "&Logout" and "&Change Password" are all enabled.
  bool ListItemsEnabled() const {
    return m_list->findChild<QPushButton*>("Start")->isEnabled() &&
           m_list->findChild<QPushButton*>("Logout")->isEnabled() &&
           m_list->findChild<QAction*>("mnuChangePassword")->isEnabled();
  }
  // This is not the negation of ListItemsEnabled: it needs all three items disabled, so a mixed
  // state fails both checks.
  bool ListItemsDisabled() const {
    return !m_list->findChild<QPushButton*>("Start")->isEnabled() &&
           !m_list->findChild<QPushButton*>("Logout")->isEnabled() &&
           !m_list->findChild<QAction*>("mnuChangePassword")->isEnabled();
  }

  SignInHarness m_harness;
  TestList* m_list = nullptr;
  ChangePwd* m_window = nullptr;
};

TEST_F(ChangePwdTest, OpeningDisablesTheTestListItems) {
  EXPECT_TRUE(m_window->isVisible());
  EXPECT_EQ(m_window->windowTitle(), "Change Password");
  EXPECT_TRUE(m_harness.Windows().ChangePwdOpen());
  EXPECT_TRUE(ListItemsDisabled());
  EXPECT_EQ(Pwd("Pwd1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Pwd("Pwd2")->echoMode(), QLineEdit::Password);
}

struct MatchCase {
  QString first;
  QString second;
  bool enabled;
};

// Gives gtest a readable name for each row in failure output, showing the two entries.
void PrintTo(const MatchCase& row, std::ostream* out) {
  *out << row.first.toStdString() << " / " << row.second.toStdString();
}

class PasswordsMatchTest : public ChangePwdTest, public testing::WithParamInterface<MatchCase> {};

TEST_P(PasswordsMatchTest, OkOnlyForEqualEntries) {
  Pwd("Pwd1")->setText(GetParam().first);
  Pwd("Pwd2")->setText(GetParam().second);
  EXPECT_EQ(Ok()->isEnabled(), GetParam().enabled);
}

// Two empty boxes count as equal and enable Ok, and the comparison is case sensitive.
INSTANTIATE_TEST_SUITE_P(Entries, PasswordsMatchTest,
                         testing::Values(MatchCase{"", "", true}, MatchCase{"abc", "abc", true},
                                         MatchCase{"abc", "abd", false},
                                         MatchCase{"abc", "ABC", false},
                                         MatchCase{"abc", "", false}, MatchCase{"", "abc", false}));

TEST_F(ChangePwdTest, AChangeInEitherBoxDisablesOkAgain) {
  Pwd("Pwd1")->setText("same");
  Pwd("Pwd2")->setText("same");
  ASSERT_TRUE(Ok()->isEnabled());
  // Ok follows every edit in either box, not only the first match.
  Pwd("Pwd2")->setText("same!");
  EXPECT_FALSE(Ok()->isEnabled());
  Pwd("Pwd1")->setText("same!");
  EXPECT_TRUE(Ok()->isEnabled());
}

TEST_F(ChangePwdTest, OkSendsThePasswordAndWaitsForTheServer) {
  Pwd("Pwd1")->setText("n3w Pass");
  Pwd("Pwd2")->setText("n3w Pass");
  Ok()->click();
  // The message crosses a socket to the fake server, so the count is polled until it arrives.
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("ChangePWD") == 1; }));
  EXPECT_EQ(m_harness.Server().ReceivedWith("ChangePWD")[0].RequestParam, "n3w Pass");
  // The new password travels as the parameter, with empty data.
  EXPECT_EQ(m_harness.Server().ReceivedWith("ChangePWD")[0].RequestData, "");
  // After sending, Ok and both boxes stay disabled while the server's answer is awaited.
  EXPECT_FALSE(Ok()->isEnabled());
  EXPECT_FALSE(Pwd("Pwd1")->isEnabled());
  EXPECT_FALSE(Pwd("Pwd2")->isEnabled());
}

TEST_F(ChangePwdTest, TwoEmptyBoxesSendAnEmptyPassword) {
  Ok()->click();
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("ChangePWD") == 1; }));
  EXPECT_EQ(m_harness.Server().ReceivedWith("ChangePWD")[0].RequestParam, "");
}

TEST_F(ChangePwdTest, ConfirmationClosesTheWindowAndEnablesTheTestList) {
  // The scripted answer confirms the change, which closes the window and shows the success prompt.
  m_harness.Server().Script("ChangePWD", {{"Status->PWDChanged", "", "", ""}});
  Ok()->click();
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Showed("Password Successfully Changed!"); }));
  EXPECT_EQ(m_harness.Prompts().Shown().back(),
            (Prompt{"Orvane", "Password Successfully Changed!", PromptButtons::Ok,
                    PromptIcon::Information}));
  // The window is gone, not just hidden.
  EXPECT_EQ(m_harness.Windows().ChangePwdWindow(), nullptr);
  EXPECT_FALSE(m_harness.Windows().ChangePwdOpen());
  EXPECT_TRUE(ListItemsEnabled());
}

TEST_F(ChangePwdTest, ClosingWithoutOkSendsNothingAndEnablesTheTestList) {
  m_window->close();
  // Pending events run before checking, so anything the close queued has happened.
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Server().CountOf("ChangePWD"), 0u);
  EXPECT_FALSE(m_harness.Windows().ChangePwdOpen());
  EXPECT_TRUE(ListItemsEnabled());
}

TEST_F(ChangePwdTest, LosingTheConnectionClosesItWithTheTestList) {
  // Dropping the connection while the window is open must close it along with the list.
  m_harness.Server().DropConnections();
  ASSERT_TRUE(
      WaitUntil([&] { return m_harness.Showed("Connection to test server has been lost!"); }));
  EXPECT_EQ(m_harness.Windows().ChangePwdWindow(), nullptr);
  EXPECT_FALSE(m_harness.Windows().ChangePwdOpen());
  // Exactly one prompt: losing both windows reports the loss once.
  EXPECT_EQ(m_harness.Prompts().Shown().size(), 1u);
}

// Enter in the first box goes on to the second; only Enter in the second sends, and only what
// "&Ok" would send.
TEST_F(ChangePwdTest, EnterMovesOnFromTheFirstBoxAndSendsFromTheSecond) {
  // Focus starts in the first box.
  EXPECT_EQ(m_window->focusWidget(), Pwd("Pwd1"));
  Pwd("Pwd1")->setText("n3w");
  QTest::keyClick(Pwd("Pwd1"), Qt::Key_Return);
  EXPECT_EQ(m_window->focusWidget(), Pwd("Pwd2"));
  Pwd("Pwd2")->setText("n3x");
  // Entries that differ make Enter send nothing, just as Ok is disabled for them.
  QTest::keyClick(Pwd("Pwd2"), Qt::Key_Return);
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Server().CountOf("ChangePWD"), 0u);
  Pwd("Pwd2")->setText("n3w");
  // Once the entries match, Enter in the second box sends what Ok would.
  QTest::keyClick(Pwd("Pwd2"), Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("ChangePWD") == 1; }));
  EXPECT_EQ(m_harness.Server().ReceivedWith("ChangePWD")[0].RequestParam, "n3w");
}

TEST_F(ChangePwdTest, EscClosesWithoutSending) {
  // Esc pressed in a box closes the whole window without sending.
  QTest::keyClick(Pwd("Pwd1"), Qt::Key_Escape);
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Windows().ChangePwdWindow(), nullptr);
  EXPECT_EQ(m_harness.Server().CountOf("ChangePWD"), 0u);
  EXPECT_TRUE(ListItemsEnabled());
}

}  // namespace
}  // namespace orvane::client
