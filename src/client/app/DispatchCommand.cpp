#include "client/app/DispatchCommand.h"

#include <QPointer>
#include <optional>

#include "client/admin/HelpDeskMan.h"
#include "client/admin/admTest.h"
#include "client/admin/admUserEdit.h"
#include "client/admin/admUserMan.h"
#include "client/app/WindowRegistry.h"
#include "client/chat/ChatDispatch.h"
#include "client/gradebook/GBSearch.h"
#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/quiz/Quiz.h"
#include "client/session/ClientSession.h"
#include "client/signin/ChangePwd.h"
#include "client/signin/SignIn.h"
#include "client/signin/TestList.h"
#include "core/quiz/AnswerJournal.h"
#include "core/script/ScriptEngine.h"
#include "core/script/TriggerEvent.h"
#include "core/session/ChatAddress.h"
#include "core/session/OwnMessages.h"
#include "core/session/ServerCommand.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

/// What the dispatcher works on: the session and the windows the application keeps.
struct Client {
  ClientSession& session;
  WindowRegistry& windows;

  orvane::SessionState& State() const { return session.State(); }
  Prompter& Prompts() const { return session.Prompts(); }
  SignIn& SignInWindow() const { return windows.SignInWindow(); }
};

void PasswordChanged(Client client) {
  client.Prompts().Inform("Password Successfully Changed!", {}, PromptIcon::Information);
  if (ChangePwd* window = client.windows.ChangePwdWindow()) window->close();
  if (TestList* testList = client.windows.TestListWindow()) testList->EnableSessionItems(true);
}

void LoginSucceeded(Client client, const orvane::CommandMessage& message) {
  SignIn& signIn = client.SignInWindow();
  const bool listWanted = signIn.LoginSucceeded(message.RequestParam);
  // An interrupted test's answers are kept for their own user only, not for whoever comes next.
  orvane::RemoveJournalsOfOtherUsers(client.session.JournalFolder(), client.State().Username);
  if (!listWanted) return;
  TestList& testList = client.windows.LoadTestList();
  testList.FillTestList(message.RequestData);
  signIn.LoginResponseReceived();
  testList.show();
}

void FillTestList(Client client, const std::string& data) {
  // The list is refilled only while its window is open.
  if (TestList* testList = client.windows.TestListWindow()) testList->FillTestList(data);
}

void OpenTestDenied(Client client) {
  client.Prompts().Inform("You do not have permissions to take test!", "Test Permissions");
  client.SignInWindow().show();
  client.windows.CloseSessionWindows();
  client.SignInWindow().Logout();
}

/// Raises the message event of the open test; true when a trigger ran.
bool RaiseMessageEvent(Client client, const std::string& text, const std::string* user) {
  if (client.windows.QuizWindow() == nullptr) return false;
  orvane::ScriptEngine& engine = client.session.Engine();
  if (user == nullptr)
    return engine.RaiseTriggerEvent(orvane::TriggerEvent::MessageReceived, "MsgString", text);
  return engine.RaiseTriggerEvent(orvane::TriggerEvent::MessageReceived, "MsgString", text,
                                  "MsgUser", *user);
}

void SysMessage(Client client, const std::string& data) {
  if (client.windows.TestOpen()) {
    // During a test the scripts see the notice first; an empty one is not shown.
    if (RaiseMessageEvent(client, data, nullptr) || data.empty()) return;
  }
  client.Prompts().Inform(FromWire(data), "Message", PromptIcon::Information);
}

void ChatData(Client client, ChatDispatch& chat, const orvane::CommandMessage& message) {
  const std::string& keyCode = client.session.KeyCode();
  const orvane::ChatAddress address = orvane::SplitChatAddress(message.RequestParam);
  // A returned own notice is shown but never offered to the scripts, so it cannot set off
  // another notice.
  const bool ownNotice =
      orvane::IsReturnedOwnNotice(message.RequestCC, message.RequestParam, message.pID, keyCode);
  if (!ownNotice && RaiseMessageEvent(client, message.RequestData, &address.user)) {
    // During a test a line that set off a trigger is the test's: the channel hears so instead.
    if (Quiz* quiz = client.windows.QuizWindow()) {
      chat.SendTriggerNotice(address.channel, address.user, ToWire(quiz->windowTitle()));
      return;
    }
  }
  chat.ShowLine(message, orvane::IsOwnMessage(message.pID, keyCode));
}

void TestData(Client client, const orvane::CommandMessage& message) {
  QPointer<Quiz> quiz = &client.windows.LoadQuiz();
  client.session.Engine().SetTriggersActive(true);
  quiz->InitTest(message.RequestData, message.RequestParam);
  // A test without questions has closed its window already.
  if (quiz->Unloaded()) return;
  if (message.RequestParam != "1") {
    quiz->show();
  } else {
    quiz->OfferResume();
  }
  if (quiz && !quiz->Unloaded()) quiz->InitTestEvents();
  client.State().WaitingForResponse = false;
}

void SessionData(Client client, const std::string& data) {
  QPointer<Quiz> quiz = client.windows.QuizWindow();
  if (!quiz) return;
  client.session.Engine().SetTriggersActive(false);
  quiz->InitSession(data);
  if (!quiz || quiz->Unloaded()) return;
  quiz->show();
  client.session.Engine().SetTriggersActive(true);
}

void ScoreAccepted(Client client) {
  client.State().ScoreAcknowledged = true;
  orvane::AnswerJournal(client.session.JournalFolder(), client.State().Username,
                        client.State().ScoredTestID)
      .Remove();
  TestList& testList = client.windows.LoadTestList();
  testList.SetWaitingText("Waiting for test list. Please Wait...");
  client.session.SendData(orvane::kTestListCommand, client.State().Username, "");
}

void BootFromTest(Client client, const std::string& data) {
  if (Quiz* quiz = client.windows.QuizWindow()) quiz->close();
  client.Prompts().Inform(data.empty() ? QString("You have been booted from this test!")
                                       : "You have been booted from this test! " + FromWire(data));
}

void SessionSaved(Client client) {
  Quiz* open = client.windows.QuizWindow();
  // A confirmation that comes after the window gave up waiting never closes the test the
  // student went on with; the server keeps his answers as he goes anyway.
  if (open && !open->AwaitingSave()) return;
  client.Prompts().Inform("Session Saved Successfully!");
  if (Quiz* quiz = client.windows.QuizWindow()) {
    quiz->DiscardJournal();
    quiz->close();
  }
}

}  // namespace

void DispatchCommand(ClientSession& session, WindowRegistry& windows,
                     const orvane::CommandMessage& message) {
  const Client client{session, windows};
  ChatDispatch chat(session, windows.ChatForms());
  session.State().WaitingForResponse = false;
  if (orvane::IsReturnedOwnLeave(message.RequestCC, message.pID, session.KeyCode())) return;
  const std::optional<orvane::ServerCommand> command = orvane::FindServerCommand(message.RequestCC);
  if (!command) return;
  using orvane::ServerCommand;
  switch (*command) {
    case ServerCommand::PasswordChanged:
      PasswordChanged(client);
      break;
    case ServerCommand::LoginSuccess:
      LoginSucceeded(client, message);
      break;
    case ServerCommand::RegistrationRequired:
      client.SignInWindow().RegistrationRequired(message.RequestData);
      break;
    case ServerCommand::RegistrationSuccess:
      client.SignInWindow().RegistrationSucceeded(message.RequestParam);
      break;
    case ServerCommand::TestListAuth:
      FillTestList(client, message.RequestData);
      break;
    case ServerCommand::LoginFailed:
      client.SignInWindow().LoginFailed(message.RequestParam);
      break;
    case ServerCommand::InitFailed:
      client.SignInWindow().InitFailed(message.RequestParam);
      break;
    case ServerCommand::OpenTestDenied:
      OpenTestDenied(client);
      break;
    case ServerCommand::OtherError:
      session.Prompts().Inform(FromWire(message.RequestData));
      break;
    case ServerCommand::InitEcho:
      client.SignInWindow().ApplyServerSettings(message.RequestParam);
      break;
    case ServerCommand::TestData:
      TestData(client, message);
      break;
    case ServerCommand::SessionData:
      SessionData(client, message.RequestData);
      break;
    case ServerCommand::ChatInvite:
      chat.Invite(message);
      break;
    case ServerCommand::ChatUserList:
      chat.UserList(message);
      break;
    case ServerCommand::ChatBanned:
      chat.Banned(message);
      break;
    case ServerCommand::ChatSetOps:
      chat.SetOps(message);
      break;
    case ServerCommand::ChatAddUser:
      chat.AddUser(message);
      break;
    case ServerCommand::ChatRemoveUser:
      chat.RemoveUser(message);
      break;
    case ServerCommand::ChatData:
      ChatData(client, chat, message);
      break;
    case ServerCommand::SysMessage:
      SysMessage(client, message.RequestData);
      break;
    case ServerCommand::StatusOk:
      break;
    case ServerCommand::ScoreOk:
      ScoreAccepted(client);
      break;
    case ServerCommand::CancelOk:
      // The picture decides whether the cancel it answers still concerns what is on screen.
      if (Quiz* quiz = windows.QuizWindow()) quiz->ImageTransferCancelled();
      break;
    case ServerCommand::NoopOk:
      session.NoopAnswered();
      break;
    case ServerCommand::BootFromTest:
      BootFromTest(client, message.RequestData);
      break;
    case ServerCommand::ImageData:
      if (Quiz* quiz = windows.QuizWindow())
        quiz->ImageData(message.RequestParam, message.RequestData);
      break;
    case ServerCommand::ImageError:
      session.State().ImageError = true;
      if (Quiz* quiz = windows.QuizWindow()) {
        quiz->ImageErrorReceived(message.RequestParam, message.RequestData);
      }
      break;
    case ServerCommand::SessionSaveOk:
      SessionSaved(client);
      break;
    case ServerCommand::GradebookResults:
      // Results for a closed search are dropped: nothing waits for them.
      if (GBSearch* gradebook = windows.GradebookWindow())
        gradebook->ProcessResults(message.RequestData);
      break;
    case ServerCommand::AdminListenData:
      // Progress for a closed view is dropped: a new subscriber hears from the takers again.
      if (admTest* view = windows.ServerViewWindow())
        view->PhraseTestListenData(message.RequestParam, message.RequestData);
      break;
    case ServerCommand::AdminListenUserManager:
      // Only while the user manager is open (AdmUserManOpen).
      if (admUserMan* userMan = windows.AdmUserManWindow())
        userMan->PhraseUserManagerData(message.RequestParam, message.RequestData);
      break;
    case ServerCommand::AdminUserData:
      windows.EditUser(message.RequestParam, message.RequestData);
      break;
    case ServerCommand::AdminUserAuth:
      // An answer for an editor that has closed meanwhile is dropped.
      if (admUserEdit* editor = windows.UserEditForm(message.RequestParam))
        editor->AuthorizationsReceived(message.RequestData);
      break;
    case ServerCommand::AdminUserSessionData:
      if (admUserEdit* editor = windows.UserEditForm(message.RequestParam))
        editor->PhraseSessionInfo(message.RequestData);
      break;
    case ServerCommand::HelpDeskData:
      // Reports for a closed manager are dropped: a new subscriber is told everyone waiting.
      if (HelpDeskMan* helpDesk = windows.HelpDeskWindow())
        helpDesk->PhraseHelpDeskData(message.RequestParam, message.RequestData);
      break;
    default:
      // Rows of windows the client does not have yet are ignored.
      break;
  }
}

}  // namespace orvane::client
