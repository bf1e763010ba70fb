/*
 * Drives the client's command dispatcher from a scripted server through SignInHarness and checks
 * which prompt boxes it shows, which codes it ignores and what else follows. Deliver sends the
 * given messages and then a non-empty "SysMessage" marker, and waits until the marker's box has
 * appeared; the tests rely on the messages being dispatched in the order sent, so by then every
 * earlier message has been handled. Boxes then drops the last shown prompt, the marker's own box,
 * so each test compares only the boxes its own messages produced.
 */
#include "client/app/DispatchCommand.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QPushButton>
#include <string>
#include <vector>

#include "client/signin/SignIn.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using orvane::CommandMessage;
using support::SignInHarness;
using support::WaitUntil;

class DispatchCommandTest : public testing::Test {
 protected:
  // Every test needs a running harness; a failed start stops the test before anything is sent.
  void SetUp() override { ASSERT_TRUE(m_harness.Start()); }

  /// Sends the messages and then a marker, and waits until the marker has been dispatched.
  void Deliver(const std::vector<CommandMessage>& messages) {
    for (const CommandMessage& message : messages) m_harness.Server().Send(message);
    // A non-empty SysMessage is shown with or without a test open, as the tests below check, so
    // its box reliably marks the end of the batch.
    m_harness.Server().Send({"SysMessage", "", "marker", ""});
    ASSERT_TRUE(WaitUntil([&] { return m_harness.Showed("marker"); }));
  }
  /// The boxes shown before the marker.
  std::vector<Prompt> Boxes() const {
    std::vector<Prompt> boxes = m_harness.Prompts().Shown();
    // The empty check keeps pop_back off an empty vector when Deliver failed and not even the
    // marker was shown.
    if (!boxes.empty()) boxes.pop_back();
    return boxes;
  }

  SignInHarness m_harness;
};

// One dispatched message and the exact box it must produce.
struct BoxCase {
  CommandMessage message;
  Prompt expected;
};

// Lets gtest name a failing row by its code and data instead of printing raw struct bytes.
void PrintTo(const BoxCase& row, std::ostream* out) {
  *out << row.message.RequestCC << " " << row.message.RequestData;
}

class DispatchBoxTest : public DispatchCommandTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(DispatchBoxTest, ShowsTheExactBox) {
  Deliver({GetParam().message});
  // The size is asserted first so that indexing element 0 below cannot run past the end.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DispatchBoxTest,
    testing::Values(
        BoxCase{{"Error->Other", "ignored", "Not allowed", ""},
                {"Orvane", "Not allowed", PromptButtons::Ok, PromptIcon::None}},
        BoxCase{{"SysMessage", "", "Server going down", ""},
                {"Message", "Server going down", PromptButtons::Ok, PromptIcon::Information}},
        // With no test open even an empty message is shown.
        BoxCase{{"SysMessage", "", "", ""},
                {"Message", "", PromptButtons::Ok, PromptIcon::Information}},
        // Server texts reach the widgets decoded from the code page.
        BoxCase{{"Error->Other", "", "Caf\xE9 \x80", ""},
                {"Orvane", QString::fromUtf8("Café €"), PromptButtons::Ok, PromptIcon::None}},
        BoxCase{{"Error->OpenTestDenied", "", "", ""},
                {"Test Permissions", "You do not have permissions to take test!", PromptButtons::Ok,
                 PromptIcon::None}}));

// Code matching is case-sensitive: the lower- and upper-case variants, a status code, an unknown
// code and "Status->OK" must all pass through without showing a box.
TEST_F(DispatchCommandTest, CodesDifferingOnlyInLetterCaseAreIgnored) {
  Deliver({{"error->other", "", "lower", ""},
           {"SYSMESSAGE", "", "upper", ""},
           {"Status->pwdChanged", "", "", ""},
           {"NoSuchCode", "", "x", ""},
           {"Status->OK", "", "", ""}});
  EXPECT_TRUE(Boxes().empty());
}

// Data for windows that are not open yet shows no box and leaves the sign-in window visible.
TEST_F(DispatchCommandTest, RowsOfWindowsNotYetThereChangeNothing) {
  Deliver({{"Gradebook->Results", "", "rows", ""},
           {"HelpDesk->Data", "AddUser", "bob||||General||3", ""},
           {"Image->Data", "pic.png", "bytes", ""},
           {"Admin->User->Auth", "x", "y", ""}});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(m_harness.Window().isVisible());
}

// LoadQuiz puts a test on screen, so unlike the row above an empty SysMessage is now suppressed.
// The one box left is the non-empty one, because Boxes has already removed the marker's.
TEST_F(DispatchCommandTest, DuringATestOnlyNonEmptySystemMessagesAreShown) {
  m_harness.Windows().LoadQuiz();
  Deliver({{"SysMessage", "", "", ""}, {"SysMessage", "", "Ten minutes left", ""}});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Ten minutes left");
}

// The client signs in first so there is a session for the denial to end; it must send exactly one
// LogOut, bring the sign-in window back and clear LoginSuccess. The row table above checks the box
// it shows.
TEST_F(DispatchCommandTest, OpenTestDeniedLogsOutAndShowsTheSignIn) {
  ASSERT_TRUE(m_harness.LogInWith("0", "T1|Algebra"));
  Deliver({{"Error->OpenTestDenied", "", "", ""}});
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  EXPECT_TRUE(m_harness.Window().isVisible());
  EXPECT_FALSE(m_harness.Session().LoginSuccess);
}

// The script gives "Slow" no reply, so the flag can only clear because the request was sent, not
// because an answer came back.
TEST_F(DispatchCommandTest, WaitingForResponseClearsOnceTheRequestHasGoneOut) {
  m_harness.Server().Script("Slow", {});
  m_harness.Client().SendData("Slow", "", "");
  EXPECT_TRUE(m_harness.Session().WaitingForResponse);
  ASSERT_TRUE(WaitUntil([&] { return !m_harness.Session().WaitingForResponse; }));
}

// The hook runs while each prompt is open. The "first" box waits inside its hook until "second"
// has opened, which can only happen if dispatch continues inside the open box; the expected order
// is therefore nested, with the second box closing before the first.
TEST_F(DispatchCommandTest, MessagesArrivingWhileABoxIsOpenAreDispatchedInsideIt) {
  std::vector<QString> order;
  bool nested = false;
  m_harness.Prompts().WhileShowing([&](const Prompt& prompt) {
    order.push_back("open " + prompt.text);
    if (prompt.text == "first") {
      // The user has not answered yet; the next message must still be handled.
      nested = WaitUntil([&] { return order.size() >= 3; });
    }
    order.push_back("close " + prompt.text);
  });
  m_harness.Server().Send({"Error->Other", "", "first", ""});
  m_harness.Server().Send({"Error->Other", "", "second", ""});
  // Four entries means both boxes have opened and closed.
  ASSERT_TRUE(WaitUntil([&] { return order.size() == 4; }));
  EXPECT_TRUE(nested);
  EXPECT_EQ(order,
            (std::vector<QString>{"open first", "open second", "close second", "close first"}));
}

}  // namespace
}  // namespace orvane::client
