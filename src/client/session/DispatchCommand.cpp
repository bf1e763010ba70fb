#include "client/session/DispatchCommand.h"

#include <optional>

#include "client/admin/ChangePwd.h"
#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/session/SignIn.h"
#include "client/session/TestList.h"
#include "core/session/OwnMessages.h"
#include "core/session/ServerCommand.h"

namespace orvane::client {
namespace {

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

void OpenTestDenied(SignIn& signIn) {
  signIn.Prompts().Inform("You do not have permissions to take test!", "Test Permissions");
  signIn.show();
  signIn.Logout();
}

void SysMessage(SignIn& signIn, const std::string& data) {
  // During a test an empty message is not shown.
  if (signIn.Session().TestOpen && data.empty()) return;
  signIn.Prompts().Inform(FromWire(data), "Message", PromptIcon::Information);
}

}  // namespace

void DispatchCommand(SignIn& signIn, const orvane::CommandMessage& message) {
  signIn.Session().WaitingForResponse = false;
  if (orvane::IsReturnedOwnLeave(message.RequestCC, message.pID, signIn.KeyCode())) return;
  const std::optional<orvane::ServerCommand> command = orvane::FindServerCommand(message.RequestCC);
  if (!command) return;
  using orvane::ServerCommand;
  switch (*command) {
    case ServerCommand::PasswordChanged:
      PasswordChanged(signIn);
      break;
    case ServerCommand::LoginSuccess:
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
    case ServerCommand::SysMessage:
      SysMessage(signIn, message.RequestData);
      break;
    case ServerCommand::StatusOk:
      break;
    case ServerCommand::NoopOk:
      signIn.NoopAnswered();
      break;
    default:
      // Rows of windows the client does not have yet are ignored.
      break;
  }
}

}  // namespace orvane::client
