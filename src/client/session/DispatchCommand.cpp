/*
 * Routes each completed server message to the reaction its command code selects, acting on the
 * sign-in window and the windows it keeps. DispatchCommand first clears the waiting flag and drops
 * the echo of the client's own leave notice. It then looks the code up and switches to a helper
 * here or to a SignIn method; codes it does not find do nothing. Helpers that touch the test
 * window go through OpenQuiz, so a window whose closing steps have run is never used. While a test
 * is open, messages also reach the script engine as trigger events, which can take a notice before
 * any prompt shows it.
 */
#include "client/session/DispatchCommand.h"

#include <QPointer>
#include <optional>

#include "client/admin/ChangePwd.h"
#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/quiz/Quiz.h"
#include "client/session/SignIn.h"
#include "client/session/TestList.h"
#include "core/script/TriggerEvent.h"
#include "core/session/ChatAddress.h"
#include "core/session/OwnMessages.h"
#include "core/session/ServerCommand.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// Confirms the change, then closes the password window and re-enables the test list's session
// items. Each window is touched only when both its session flag is set and its pointer is still
// live.
void PasswordChanged(SignIn& signIn) {
  signIn.Prompts().Inform("Password Successfully Changed!", {}, PromptIcon::Information);
  orvane::SessionState& session = signIn.Session();
  if (session.ChangePwdOpen && signIn.ChangePwdWindow() != nullptr) {
    signIn.ChangePwdWindow()->close();
  }
  if (session.TestSelectOpen && signIn.TestListWindow() != nullptr) {
    signIn.TestListWindow()->EnableSessionItems(true);
  }
}

// The sign-in window is shown again before logging out, so the user is left at a visible window
// when the session ends.
void OpenTestDenied(SignIn& signIn) {
  signIn.Prompts().Inform("You do not have permissions to take test!", "Test Permissions");
  signIn.show();
  signIn.Logout();
}

/// The open test window, when its closing steps have not run yet.
Quiz* OpenQuiz(SignIn& signIn) {
  Quiz* quiz = signIn.QuizWindow();
  // Unloaded() means the window's closing steps already ran; such a window counts as no window at
  // all.
  return quiz != nullptr && !quiz->Unloaded() ? quiz : nullptr;
}

/// Raises the message event of the open test; true when a trigger ran.
bool RaiseMessageEvent(SignIn& signIn, const std::string& text, const std::string* user) {
  // Nothing is raised, and false is returned, unless the session flag says a test is open and a
  // loaded test window exists.
  Quiz* quiz = signIn.Session().TestOpen ? OpenQuiz(signIn) : nullptr;
  if (quiz == nullptr) return false;
  // Without a sender only MsgString is passed; chat lines also pass the sender as MsgUser.
  if (user == nullptr)
    return signIn.Engine().RaiseTriggerEvent(orvane::TriggerEvent::MessageReceived, "MsgString",
                                             text);
  return signIn.Engine().RaiseTriggerEvent(orvane::TriggerEvent::MessageReceived, "MsgString", text,
                                           "MsgUser", *user);
}

void SysMessage(SignIn& signIn, const std::string& data) {
  if (signIn.Session().TestOpen) {
    // During a test the scripts see the notice first; an empty one is not shown.
    if (RaiseMessageEvent(signIn, data, nullptr) || data.empty()) return;
  }
  // Outside a test every notice is shown, an empty one included.
  signIn.Prompts().Inform(FromWire(data), "Message", PromptIcon::Information);
}

void ChatData(SignIn& signIn, const orvane::CommandMessage& message) {
  // The line itself goes to its channel's window, which comes with the chat channels; the
  // scripts of a running test already see it.
  if (orvane::IsReturnedOwnNotice(message.RequestCC, message.RequestParam, message.pID,
                                  signIn.KeyCode())) {
    return;
  }
  // Only the user part of the split address reaches the scripts; whether a trigger ran is not used
  // here.
  const orvane::ChatAddress address = orvane::SplitChatAddress(message.RequestParam);
  RaiseMessageEvent(signIn, message.RequestData, &address.user);
}

void TestData(SignIn& signIn, const orvane::CommandMessage& message) {
  // QPointer because InitTest, show or OfferResume may close and delete the window; the pointer
  // then reads null instead of dangling.
  QPointer<Quiz> quiz = &signIn.LoadQuiz();
  signIn.Engine().SetTriggersActive(true);
  quiz->InitTest(message.RequestData, message.RequestParam);
  // A test without questions has closed its window already.
  if (quiz->Unloaded()) return;
  // Parameter "1" offers to resume; any other value, the empty one included, shows the test
  // directly.
  if (message.RequestParam != "1") {
    quiz->show();
  } else {
    quiz->OfferResume();
  }
  // Checked again because showing or offering to resume may have closed the window.
  if (quiz && !quiz->Unloaded()) quiz->InitTestEvents();
  // Any request sent while the test was loading set the flag through SendData; it is cleared once
  // the test is up.
  signIn.Session().WaitingForResponse = false;
}

void SessionData(SignIn& signIn, const std::string& data) {
  QPointer<Quiz> quiz = OpenQuiz(signIn);
  if (!quiz) return;
  // Triggers are off while the saved session is replayed into the window, and on again only once
  // it is shown.
  signIn.Engine().SetTriggersActive(false);
  quiz->InitSession(data);
  // InitSession may close or delete the window.
  if (!quiz || quiz->Unloaded()) return;
  quiz->show();
  signIn.Engine().SetTriggersActive(true);
}

void ScoreAccepted(SignIn& signIn) {
  // The list is loaded, not shown, and then requested for the short Username from the login reply,
  // not the typed FullUsername.
  signIn.Session().ScoreAcknowledged = true;
  TestList& testList = signIn.LoadTestList();
  testList.SetWaitingText("Waiting for test list. Please Wait...");
  signIn.SendData(orvane::kTestListCommand, signIn.Session().Username, "");
}

void BootFromTest(SignIn& signIn, const std::string& data) {
  // The test window is closed before the notice, so the booted test is gone behind it.
  if (Quiz* quiz = OpenQuiz(signIn)) quiz->close();
  signIn.Prompts().Inform(data.empty() ? QString("You have been booted from this test!")
                                       : "You have been booted from this test! " + FromWire(data));
}

void SessionSaved(SignIn& signIn) {
  signIn.Prompts().Inform("Session Saved Successfully!");
  if (Quiz* quiz = OpenQuiz(signIn)) quiz->close();
}

}  // namespace

void DispatchCommand(SignIn& signIn, const orvane::CommandMessage& message) {
  // Every message, even an unknown one, ends the wait for a response.
  signIn.Session().WaitingForResponse = false;
  // The server's echo of this client's own leave is ignored, matched by packet id and key code.
  if (orvane::IsReturnedOwnLeave(message.RequestCC, message.pID, signIn.KeyCode())) return;
  const std::optional<orvane::ServerCommand> command = orvane::FindServerCommand(message.RequestCC);
  // Codes FindServerCommand does not know come back empty and are ignored.
  if (!command) return;
  using orvane::ServerCommand;
  switch (*command) {
    case ServerCommand::PasswordChanged:
      PasswordChanged(signIn);
      break;
    case ServerCommand::LoginSuccess:
      // The parameter carries the login reply, the data the test list.
      signIn.LoginSucceeded(message.RequestParam, message.RequestData);
      break;
    case ServerCommand::RegistrationRequired:
      signIn.RegistrationRequired(message.RequestData);
      break;
    case ServerCommand::RegistrationSuccess:
      signIn.RegistrationSucceeded(message.RequestParam);
      break;
    case ServerCommand::TestListAuth:
      signIn.FillTestList(message.RequestData);
      break;
    case ServerCommand::LoginFailed:
      signIn.LoginFailed(message.RequestParam);
      break;
    case ServerCommand::InitFailed:
      signIn.InitFailed(message.RequestParam);
      break;
    case ServerCommand::OpenTestDenied:
      OpenTestDenied(signIn);
      break;
    case ServerCommand::OtherError:
      signIn.Prompts().Inform(FromWire(message.RequestData));
      break;
    case ServerCommand::InitEcho:
      signIn.ApplyServerSettings(message.RequestParam);
      break;
    case ServerCommand::TestData:
      TestData(signIn, message);
      break;
    case ServerCommand::SessionData:
      SessionData(signIn, message.RequestData);
      break;
    case ServerCommand::ChatData:
      ChatData(signIn, message);
      break;
    case ServerCommand::SysMessage:
      SysMessage(signIn, message.RequestData);
      break;
    case ServerCommand::StatusOk:
      // Nothing is needed beyond clearing the waiting flag above.
      break;
    case ServerCommand::ScoreOk:
      ScoreAccepted(signIn);
      break;
    case ServerCommand::CancelOk:
      // The picture decides whether the cancel it answers still concerns what is on screen.
      if (Quiz* quiz = OpenQuiz(signIn)) quiz->ImageTransferCancelled();
      break;
    case ServerCommand::NoopOk:
      // Clears the pending keep-alive, so the next timer tick does not drop the connection.
      signIn.NoopAnswered();
      break;
    case ServerCommand::BootFromTest:
      BootFromTest(signIn, message.RequestData);
      break;
    case ServerCommand::ImageData:
      // Picture data reaches only a loaded test window; otherwise it is dropped.
      if (Quiz* quiz = OpenQuiz(signIn)) quiz->ImageData(message.RequestParam, message.RequestData);
      break;
    case ServerCommand::ImageError:
      // The flag is set even when no test window is there to handle the error.
      signIn.Session().ImageError = true;
      if (Quiz* quiz = OpenQuiz(signIn)) {
        quiz->ImageErrorReceived(message.RequestParam, message.RequestData);
      }
      break;
    case ServerCommand::SessionSaveOk:
      SessionSaved(signIn);
      break;
    default:
      // Rows of windows the client does not have yet are ignored.
      break;
  }
}

}  // namespace orvane::client
