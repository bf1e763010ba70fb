/*
 * Checks the sign-in window and its connection to the test server through SignInHarness. The
 * harness starts the window against a FakeServer, records the prompts shown and the settings
 * stored, and takes options for timer intervals, the command line and whether the server box
 * points at the fake server. Tests script the server's answers to Init, Login and NOOP and read
 * back the CommandMessage values it received, with their parameter, data and packet id. They also
 * follow the session fields the window fills. Covered are first start, connecting and retrying,
 * login, the identity mode that the server's UseNTAuth turns on, registration, keyboard use,
 * clearing the password, keep-alives and connection loss.
 */
#include "client/signin/SignIn.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "client/signin/TestList.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using orvane::CommandMessage;
using support::SignInHarness;
using support::WaitUntil;

TEST(SignInStartTest, FirstStartShowsTheDefaultsAndRecordsTheInstallation) {
  SignInHarness harness;
  // With pointAtServer off, the server box keeps its default, so the test sees what a first start
  // shows.
  ASSERT_TRUE(harness.Start({.pointAtServer = false}));
  EXPECT_EQ(harness.Find<QComboBox>("Server")->currentText(), "localhost");
  EXPECT_EQ(harness.Find<QLineEdit>("Login")->text(), "");
  EXPECT_EQ(harness.Find<QLineEdit>("Password")->text(), "");
  // Start writes the installation's version and directory into the machine settings.
  EXPECT_EQ(harness.Settings().ReadMachine("Version"), "1.0.0");
  EXPECT_EQ(harness.Settings().ReadMachine("InstDir"), QCoreApplication::applicationDirPath());
  EXPECT_TRUE(harness.Window().isVisible());
  EXPECT_EQ(harness.Window().windowTitle(), "Testing Sign In");
}

TEST(SignInStartTest, ConnectsToTheLastServerAndSendsInitOnce) {
  SignInHarness harness;
  // A remembered LastUser must fill the login box at start.
  harness.Settings().WriteUser("LastUser", "ann");
  ASSERT_TRUE(harness.Start());
  ASSERT_EQ(harness.Server().Received().size(), 1u);
  // After connecting, Init is the only message sent, and it carries c1, the first packet id.
  EXPECT_EQ(harness.Server().Received()[0], (CommandMessage{"Init", "", "", "c1"}));
  EXPECT_EQ(harness.Find<QLineEdit>("Login")->text(), "ann");
  EXPECT_EQ(harness.Status(), "Connected!");
  // Connect is disabled while connected.
  EXPECT_FALSE(harness.Find<QPushButton>("Connect")->isEnabled());
  // The keep-alive timer runs once connected, and the reconnect timer is stopped.
  EXPECT_TRUE(harness.Client().findChild<QTimer*>("NOOPTimer")->isActive());
  EXPECT_FALSE(harness.Client().findChild<QTimer*>("ReconnectTimer")->isActive());
  // The address that was connected to is saved as the last server.
  EXPECT_EQ(harness.Settings().ReadMachine("LastServer"), harness.Server().Address());
}

TEST(SignInStartTest, UnreachableServerIsRetriedUntilItAnswers) {
  SignInHarness harness;
  // Listening stops before Start, so the first attempt to connect fails.
  harness.Server().StopListening();
  ASSERT_TRUE(harness.Start({.reconnectIntervalMs = 50, .pointAtServer = false}));
  harness.Find<QComboBox>("Server")->setEditText(harness.Server().Address());
  harness.Find<QPushButton>("Connect")->click();
  ASSERT_TRUE(WaitUntil([&] { return harness.Status() == "Not Connected!"; }));
  EXPECT_TRUE(harness.Client().findChild<QTimer*>("ReconnectTimer")->isActive());
  EXPECT_TRUE(harness.Find<QPushButton>("Connect")->isEnabled());
  EXPECT_FALSE(harness.Find<QPushButton>("Start")->isEnabled());
  // Failing to connect shows only in the status line; no prompt is raised.
  EXPECT_TRUE(harness.Prompts().Shown().empty());

  // Once the server listens again, the reconnect timer must reach it without any user action.
  ASSERT_TRUE(harness.Server().Listen());
  ASSERT_TRUE(WaitUntil([&] { return harness.Status() == "Connected!"; }));
  // "Init" goes out on connecting; the server has it once it has crossed the socket.
  EXPECT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Init") == 1; }));
  // Checked again after the wait, so a later retry must not send a second Init.
  EXPECT_EQ(harness.Server().CountOf("Init"), 1u);
  EXPECT_FALSE(harness.Client().findChild<QTimer*>("ReconnectTimer")->isActive());
}

TEST(SignInStartTest, LeavingTheServerBoxWithAnotherAddressConnectsThere) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  support::FakeServer other;
  QComboBox* server = harness.Find<QComboBox>("Server");

  // A focus-out while the box still holds the connected address opens no new connection.
  QFocusEvent unchanged(QEvent::FocusOut);
  QCoreApplication::sendEvent(server, &unchanged);
  support::ProcessPendingEvents();
  EXPECT_EQ(harness.Server().ConnectionsAccepted(), 1);

  // A different address on focus-out connects there, closes the old connection and saves the new
  // address.
  server->setEditText(other.Address());
  QFocusEvent changed(QEvent::FocusOut);
  QCoreApplication::sendEvent(server, &changed);
  ASSERT_TRUE(WaitUntil([&] { return other.CountOf("Init") == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return harness.Server().OpenConnections() == 0; }));
  EXPECT_EQ(harness.Settings().ReadMachine("LastServer"), other.Address());
}

TEST(SignInLoginTest, LoginSendsComputerNameUserAndPasswordAsTyped) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  // The password, with its space and pipe, is sent unchanged as the data.
  ASSERT_TRUE(harness.LogIn("Pa ss|word"));
  const CommandMessage login = harness.Server().ReceivedWith("Login").at(0);
  // The parameter is the harness's computer name and the user name, joined by "/".
  EXPECT_EQ(login.RequestParam, "COMPUTER/ann");
  EXPECT_EQ(login.RequestData, "Pa ss|word");
  // Start stays disabled while the login is pending.
  EXPECT_FALSE(harness.Find<QPushButton>("Start")->isEnabled());
}

TEST(SignInLoginTest, IdentityModeLogsInAtOnceUnderTheLoginName) {
  SignInHarness harness;
  // The scripted Init reply sets UseNTAuth=True, which makes the client log in at once under the
  // system user's name with an empty password, without any click.
  harness.Server().Script("Init", {{"Init->Echo", "Motd=hi||UseNTAuth=True", "", ""}});
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Login") == 1; }));
  EXPECT_EQ(harness.Server().ReceivedWith("Login")[0].RequestParam, "COMPUTER/User");
  EXPECT_EQ(harness.Server().ReceivedWith("Login")[0].RequestData, "");
  EXPECT_TRUE(harness.Session().UseNTAuth);
  EXPECT_EQ(harness.Session().NTUser, "User");
  EXPECT_TRUE(harness.Find<QFrame>("NTStatus")->isVisible());
  EXPECT_EQ(harness.Find<QLabel>("NTWelcome")->text(), "Welcome User");
}

// A name holding a frame marker reaches a server that reads the escaped form as it was typed,
// and is not sent at all to one that does not, with the user told why.
TEST(SignInLoginTest, ANameHoldingAFrameMarkerIsSentOnlyToAServerThatReadsIt) {
  // Runs once against each kind of server, with a fresh harness each time.
  for (const bool serverReads : {true, false}) {
    SignInHarness harness;
    if (serverReads) {
      harness.Server().Script("Init", {{"Init->Echo", "ParameterEscapes=True", "", ""}});
    }
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Init") == 1; }));
    // Init's reply must be handled before the name is typed, or the server's setting is not yet
    // known.
    support::ProcessPendingEvents();
    harness.Find<QLineEdit>("Login")->setText("BEGIN PACKET");
    harness.Find<QPushButton>("Start")->click();
    if (serverReads) {
      ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Login") == 1; }));
      EXPECT_EQ(harness.Server().ReceivedWith("Login")[0].RequestParam, "COMPUTER/BEGIN PACKET");
      // The client also announces the escaping once, with a Transport->ParameterEscapes message.
      EXPECT_EQ(harness.Server().CountOf("Transport->ParameterEscapes"), 1u);
    } else {
      // Toward a server without the setting, a prompt explains, and neither the login nor the
      // announcement is sent.
      ASSERT_TRUE(WaitUntil([&] { return !harness.Prompts().Shown().empty(); }));
      EXPECT_TRUE(
          harness.Prompts().Shown().back().text.startsWith("This was not sent to the server."));
      EXPECT_EQ(harness.Server().CountOf("Login"), 0u);
      EXPECT_EQ(harness.Server().CountOf("Transport->ParameterEscapes"), 0u);
    }
  }
}

TEST(SignInLoginTest, IdentityModeNeedsTheExactWordTrue) {
  SignInHarness harness;
  // Only the exact "True" turns identity mode on; "true" leaves it off and sends no login.
  harness.Server().Script("Init", {{"Init->Echo", "UseNTAuth=true", "", ""}});
  ASSERT_TRUE(harness.Start());
  support::ProcessPendingEvents();
  EXPECT_EQ(harness.Server().CountOf("Login"), 0u);
  EXPECT_FALSE(harness.Session().UseNTAuth);
  EXPECT_FALSE(harness.Find<QFrame>("NTStatus")->isVisible());
}

TEST(SignInLoginTest, SuccessKeepsTheSessionValuesAndShowsTheTestList) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  // The session fields come from the login's success reply: the group, the user name and the
  // permissions given here.
  ASSERT_TRUE(harness.LogInWith("1,0,0", "T1|Algebra"));
  EXPECT_TRUE(harness.Session().LoginSuccess);
  EXPECT_EQ(harness.Session().UserGroup, "Students");
  EXPECT_EQ(harness.Session().Username, "ann");
  EXPECT_EQ(harness.Session().UserPermissions, "1,0,0");
  EXPECT_EQ(harness.Session().FullUsername, "ann");
  EXPECT_TRUE(harness.Windows().TestSelectOpen());
  // The sign-in window hides while the test list is shown.
  EXPECT_FALSE(harness.Window().isVisible());
  // Success saves the user name for the next start.
  EXPECT_EQ(harness.Settings().ReadUser("LastUser"), "ann");
}

TEST(SignInLoginTest, LaunchAsksForTheTestInsteadOfTheList) {
  SignInHarness harness;
  // The launch option sets AutoLoadedTest before login.
  ASSERT_TRUE(harness.Start({.commandLine = "-launch T7"}));
  EXPECT_TRUE(harness.Session().AutoLoadedTest);
  harness.Server().Script("Login", {{"Status->LoginSuccess", "Students|ann|0", "T7|Quiz", ""}});
  ASSERT_TRUE(harness.LogIn());
  // After login, the client asks for the launched test by id instead of opening the list.
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("GetTest") == 1; }));
  EXPECT_EQ(harness.Server().ReceivedWith("GetTest")[0].RequestParam, "T7");
  EXPECT_EQ(harness.Server().ReceivedWith("GetTest")[0].RequestData, "");
  EXPECT_TRUE(harness.Window().isVisible());
  EXPECT_EQ(harness.Windows().TestListWindow(), nullptr);
  // On this path no test list opens, the sign-in window stays up, and the user name is not saved.
  EXPECT_EQ(harness.Settings().ReadUser("LastUser"), "");
}

TEST(SignInLoginTest, RefusedLoginLetsTheUserTryAgain) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  harness.Server().Script("Login", {{"Error->LoginFailed", "Wrong password", "", ""}});
  ASSERT_TRUE(harness.LogIn());
  ASSERT_TRUE(WaitUntil([&] { return harness.Find<QPushButton>("Start")->isEnabled(); }));
  ASSERT_EQ(harness.Prompts().Shown().size(), 1u);
  EXPECT_EQ(harness.Prompts().Shown()[0], (Prompt{"Orvane", "Login Failed! Wrong password",
                                                  PromptButtons::Ok, PromptIcon::None}));
  EXPECT_FALSE(harness.Session().LoginSuccess);
  EXPECT_TRUE(harness.Window().isVisible());
}

TEST(SignInLoginTest, RefusedIdentityLoginClosesTheSignInWindow) {
  SignInHarness harness;
  harness.Server().Script("Init", {{"Init->Echo", "UseNTAuth=True", "", ""}});
  // In identity mode, a refused login hides the window and closes the connection.
  harness.Server().Script("Login", {{"Error->LoginFailed", "Unknown", "", ""}});
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(WaitUntil([&] { return harness.Showed("Login Failed! Unknown"); }));
  EXPECT_FALSE(harness.Window().isVisible());
  EXPECT_TRUE(WaitUntil([&] { return harness.Server().OpenConnections() == 0; }));
}

TEST(SignInLoginTest, RefusedInitEndsTheProgram) {
  SignInHarness harness;
  harness.Server().Script("Init", {{"Error->InitFailed", "Server full", "", ""}});
  ASSERT_TRUE(harness.Start());
  // A refused Init ends the program exactly once and shows the server's reason.
  ASSERT_TRUE(WaitUntil([&] { return harness.Endings() == 1; }));
  EXPECT_TRUE(harness.Showed("Init Failed! Server full"));
}

TEST(SignInLoginTest, RegistrationOfferedAndDeclined) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  // The groups come as the reply's data. Answering No re-enables Start so the user can try again.
  harness.Server().Script("Login", {{"Login->RegistrationRequired", "", "Students,Staff", ""}});
  harness.Prompts().QueueAnswer(PromptAnswer::No);
  ASSERT_TRUE(harness.LogIn());
  ASSERT_TRUE(WaitUntil([&] { return harness.Find<QPushButton>("Start")->isEnabled(); }));
  ASSERT_EQ(harness.Prompts().Shown().size(), 1u);
  EXPECT_EQ(harness.Prompts().Shown()[0],
            (Prompt{"Username Registration",
                    "The username does not exist, however this server allows registration. Would "
                    "you like to register?",
                    PromptButtons::YesNo, PromptIcon::None}));
}

TEST(SignInLoginTest, RegistrationAcceptedOpensTheFormWithTheGroups) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  std::string offered;
  // The opener is replaced so that the test sees the groups without a real registration form
  // opening.
  harness.Window().SetRegistrationOpener(
      [&](SignIn&, const std::string& groups) { offered = groups; });
  harness.Server().Script("Login", {{"Login->RegistrationRequired", "", "Students,Staff", ""}});
  harness.Prompts().QueueAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(harness.LogIn());
  ASSERT_TRUE(WaitUntil([&] { return !offered.empty(); }));
  EXPECT_EQ(offered, "Students,Staff");
  // Start stays disabled while registration goes on.
  EXPECT_FALSE(harness.Find<QPushButton>("Start")->isEnabled());
}

TEST(SignInLoginTest, RegistrationSuccessLogsInAgainUnderTheRegisteredName) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  harness.Find<QLineEdit>("Password")->setText("pw");
  // The success message comes unasked. The client logs in again with the registered name and the
  // password in the box, as packet c2, since Init took c1.
  harness.Server().Send({"Login->RegistrationSuccess", "newbie", "", ""});
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Login") == 1; }));
  EXPECT_EQ(harness.Server().ReceivedWith("Login")[0],
            (CommandMessage{"Login", "COMPUTER/newbie", "pw", "c2"}));
  ASSERT_EQ(harness.Prompts().Shown().size(), 1u);
  EXPECT_EQ(harness.Prompts().Shown()[0],
            (Prompt{"Registration Success", "User has successfully been registered",
                    PromptButtons::Ok, PromptIcon::Information}));
}

// Enter in either box signs in as the "&Login" button does.
TEST(SignInKeyboardTest, EnterInTheUserOrPasswordBoxSignsIn) {
  // Each box is tried with a fresh harness.
  for (const char* box : {"Login", "Password"}) {
    SCOPED_TRACE(box);
    SignInHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.Find<QLineEdit>("Login")->setText("ann");
    harness.Find<QLineEdit>("Password")->setText("secret");
    QTest::keyClick(harness.Find<QLineEdit>(box), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Login") == 1; }));
    EXPECT_EQ(harness.Server().ReceivedWith("Login")[0].RequestParam, "COMPUTER/ann");
    EXPECT_EQ(harness.Server().ReceivedWith("Login")[0].RequestData, "secret");
    // A second Enter while the login is on its way sends nothing more.
    QTest::keyClick(harness.Find<QLineEdit>(box), Qt::Key_Enter);
    support::ProcessPendingEvents();
    EXPECT_EQ(harness.Server().CountOf("Login"), 1u);
  }
}

TEST(SignInKeyboardTest, EnterWhileDisconnectedDoesNotSignIn) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  // Listening stops before the drop, so no reconnect succeeds during the test.
  harness.Server().StopListening();
  harness.Server().DropConnections();
  ASSERT_TRUE(WaitUntil([&] { return harness.Status() == "Not Connected!"; }));
  ASSERT_FALSE(harness.Find<QPushButton>("Start")->isEnabled());
  harness.Find<QLineEdit>("Password")->setText("secret");
  QTest::keyClick(harness.Find<QLineEdit>("Password"), Qt::Key_Return);
  support::ProcessPendingEvents();
  // Enter while disconnected neither sends nor clears the password box.
  EXPECT_EQ(harness.Find<QLineEdit>("Password")->text(), "secret");
  EXPECT_EQ(harness.Server().CountOf("Login"), 0u);
}

TEST(SignInKeyboardTest, EnterInTheServerBoxConnectsToTheAddressTyped) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  support::FakeServer other;
  QComboBox* server = harness.Find<QComboBox>("Server");
  // Connected to the same address, Enter changes nothing.
  QTest::keyClick(server->lineEdit(), Qt::Key_Return);
  support::ProcessPendingEvents();
  EXPECT_EQ(harness.Server().ConnectionsAccepted(), 1);

  server->setEditText(other.Address());
  QTest::keyClick(server->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return other.CountOf("Init") == 1; }));
  // The address is not collected in the list.
  EXPECT_EQ(server->count(), 0);
}

TEST(SignInKeyboardTest, FocusStartsInTheFirstBoxToFill) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  // With no remembered user, focus starts in the login box.
  EXPECT_EQ(harness.Window().focusWidget(), harness.Find<QLineEdit>("Login"));
  // After a sign-in the user name is remembered, so the password comes first.
  ASSERT_TRUE(harness.LogInWith("0", "T1|Algebra"));
  harness.Windows().TestListWindow()->close();
  ASSERT_TRUE(WaitUntil([&] { return harness.Window().isVisible(); }));
  EXPECT_EQ(harness.Window().focusWidget(), harness.Find<QLineEdit>("Password"));
}

// The next student at the workstation must not find the last one's password, however the
// session ended.
TEST(SignInPasswordTest, LogoutAndConnectionLossClearThePassword) {
  // One way to end a session, named for the failure trace.
  struct Row {
    const char* name;
    std::function<void(SignInHarness&)> end;
  };
  const std::vector<Row> rows = {
      {"logout", [](SignInHarness& h) { h.Windows().TestListWindow()->close(); }},
      {"connection loss", [](SignInHarness& h) { h.Server().DropConnections(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SignInHarness harness;
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(harness.LogInWith("0", "T1|Algebra"));
    // The harness signs in with the password "secret"; it must still be in the box while the
    // session is open.
    ASSERT_EQ(harness.Find<QLineEdit>("Password")->text(), "secret");
    row.end(harness);
    ASSERT_TRUE(WaitUntil([&] {
      return harness.Window().isVisible() && harness.Windows().TestListWindow() == nullptr;
    }));
    EXPECT_EQ(harness.Find<QLineEdit>("Password")->text(), "");
    // The user name is kept; only the password is cleared.
    EXPECT_EQ(harness.Find<QLineEdit>("Login")->text(), "ann");
  }
}

TEST(SignInConnectionTest, KeepAliveGoesOutAfterSilenceAndIsAnswered) {
  SignInHarness harness;
  // At 100 ms per keep-alive, three NOOPs on one connection show that answered keep-alives keep
  // the connection open.
  ASSERT_TRUE(harness.Start({.noopIntervalMs = 100}));
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("NOOP") >= 3; }));
  // Answered keep-alives never drop the connection.
  EXPECT_EQ(harness.Server().ConnectionsAccepted(), 1);
  EXPECT_EQ(harness.Status(), "Connected!");
}

TEST(SignInConnectionTest, UnansweredKeepAliveDropsAndRebuildsTheConnection) {
  SignInHarness harness;
  // An empty script leaves NOOP unanswered.
  harness.Server().Script("NOOP", {});
  ASSERT_TRUE(harness.Start({.noopIntervalMs = 100, .reconnectIntervalMs = 100}));
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Init") == 2; }));
  // Exactly one unanswered NOOP drops the connection; the reconnect then sends a second Init.
  EXPECT_EQ(harness.Server().CountOf("NOOP"), 1u);
  EXPECT_EQ(harness.Server().ConnectionsAccepted(), 2);
  // Packet identifiers keep counting across connections.
  EXPECT_EQ(harness.Server().ReceivedWith("Init")[1].pID, "c3");
}

TEST(SignInConnectionTest, KeepAliveOutstandingWhenTheServerClosedDoesNotDropTheNextConnection) {
  SignInHarness harness;
  harness.Server().Script("NOOP", {});
  // Reconnecting at 50 ms, well inside the 500 ms keep-alive, means the new connection opens while
  // the old NOOP is still unanswered.
  ASSERT_TRUE(harness.Start({.noopIntervalMs = 500, .reconnectIntervalMs = 50}));
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("NOOP") == 1; }));
  harness.Server().DropConnections();
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("NOOP") == 2; }));
  // The new connection got a keep-alive of its own instead of being closed at its first tick.
  EXPECT_EQ(harness.Server().ConnectionsAccepted(), 2);
}

TEST(SignInConnectionTest, LosingTheConnectionWithoutOpenWindowsShowsNoMessage) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start({.reconnectIntervalMs = 100}));
  // With no windows open, a loss changes only the status: Start is disabled, keep-alives stop,
  // reconnecting goes on, and no prompt is shown.
  harness.Server().DropConnections();
  ASSERT_TRUE(WaitUntil([&] { return harness.Status() == "Not Connected!"; }));
  EXPECT_FALSE(harness.Find<QPushButton>("Start")->isEnabled());
  EXPECT_FALSE(harness.Client().findChild<QTimer*>("NOOPTimer")->isActive());
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("Init") == 2; }));
  EXPECT_TRUE(harness.Prompts().Shown().empty());
}

TEST(SignInConnectionTest, LosingTheConnectionClosesTheTestListAndSaysSo) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  // With the test list open, a loss closes the list, shows a message and returns to the sign-in
  // window without ending the program.
  ASSERT_TRUE(harness.LogInWith("0", "T1|Algebra"));
  harness.Server().DropConnections();
  ASSERT_TRUE(
      WaitUntil([&] { return harness.Showed("Connection to test server has been lost!"); }));
  EXPECT_EQ(harness.Windows().TestListWindow(), nullptr);
  EXPECT_FALSE(harness.Windows().TestSelectOpen());
  EXPECT_TRUE(harness.Window().isVisible());
  EXPECT_EQ(harness.Status(), "Not Connected!");
  EXPECT_FALSE(harness.Find<QPushButton>("Start")->isEnabled());
  EXPECT_EQ(harness.Endings(), 0);
  // The logout the closing list sends finds no connection and is dropped.
  EXPECT_EQ(harness.Server().CountOf("LogOut"), 0u);
}

TEST(SignInConnectionTest, LosingTheConnectionInIdentityModeEndsTheProgram) {
  SignInHarness harness;
  harness.Server().Script("Init", {{"Init->Echo", "UseNTAuth=True", "", ""}});
  // In identity mode, a lost connection ends the program and turns UseNTAuth off.
  harness.Server().Script("Login", {{"Status->LoginSuccess", "Students|User|0", "T1|A", ""}});
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(WaitUntil([&] { return harness.Windows().TestSelectOpen(); }));
  harness.Server().DropConnections();
  ASSERT_TRUE(WaitUntil([&] { return harness.Endings() > 0; }));
  EXPECT_FALSE(harness.Session().UseNTAuth);
}

TEST(SignInConnectionTest, NothingIsSentWhileDisconnected) {
  SignInHarness harness;
  harness.Server().StopListening();
  ASSERT_TRUE(harness.Start({.pointAtServer = false}));
  // While disconnected, SendData returns an empty string and does not set WaitingForResponse.
  EXPECT_EQ(harness.Client().SendData("Login", "x", "y"), "");
  EXPECT_FALSE(harness.Session().WaitingForResponse);
}

TEST(SignInConnectionTest, LargeMessagesCrossInBothDirectionsUnchanged) {
  SignInHarness harness;
  ASSERT_TRUE(harness.Start());
  std::string data;
  // Builds more than 5000 bytes of CRLF-ended lines.
  for (int i = 0; data.size() < 5000; ++i) data += "line " + std::to_string(i) + "\r\n";
  harness.Client().SendData("Big", "", data);
  harness.Client().SendData("After", "", "tail");
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("After") == 1; }));
  // The second message's data follows only after all of the first's.
  ASSERT_EQ(harness.Server().Received().size(), 3u);
  EXPECT_EQ(harness.Server().Received()[1], (CommandMessage{"Big", "", data, "c2"}));
  EXPECT_EQ(harness.Server().Received()[2], (CommandMessage{"After", "", "tail", "c3"}));

  // The same data sent from the server as an error arrives unchanged as the prompt's text.
  harness.Server().Send({"Error->Other", "", data, ""});
  ASSERT_TRUE(WaitUntil([&] { return !harness.Prompts().Shown().empty(); }));
  EXPECT_EQ(harness.Prompts().Shown()[0].text.toStdString(), data);
}

}  // namespace
}  // namespace orvane::client
