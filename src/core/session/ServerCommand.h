#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orvane {

/// The command codes the client reacts to, in the order they are matched.
enum class ServerCommand {
  PasswordChanged,
  LoginSuccess,
  RegistrationRequired,
  RegistrationSuccess,
  TestListAuth,
  LoginFailed,
  InitFailed,
  OpenTestDenied,
  OtherError,
  InitEcho,
  TestData,
  SessionData,
  ChatInvite,
  ChatUserList,
  ChatBanned,
  ChatSetOps,
  ChatAddUser,
  ChatRemoveUser,
  ChatData,
  SysMessage,
  StatusOk,
  ScoreOk,
  CancelOk,
  NoopOk,
  BootFromTest,
  AdminListenData,
  AdminListenUserManager,
  ImageData,
  ImageError,
  GradebookResults,
  SessionSaveOk,
  AdminUserData,
  AdminUserAuth,
  AdminUserSessionData,
  HelpDeskData,
};

/// One row of the command table: the code as it arrives and what it stands for.
struct ServerCommandRow {
  std::string_view code;
  ServerCommand command;
};

/// Every command code the client knows, in the order they are matched.
inline constexpr std::array<ServerCommandRow, 35> kServerCommands{{
    {"Status->PWDChanged", ServerCommand::PasswordChanged},
    {"Status->LoginSuccess", ServerCommand::LoginSuccess},
    {"Login->RegistrationRequired", ServerCommand::RegistrationRequired},
    {"Login->RegistrationSuccess", ServerCommand::RegistrationSuccess},
    {"Status->TestListAuth", ServerCommand::TestListAuth},
    {"Error->LoginFailed", ServerCommand::LoginFailed},
    {"Error->InitFailed", ServerCommand::InitFailed},
    {"Error->OpenTestDenied", ServerCommand::OpenTestDenied},
    {"Error->Other", ServerCommand::OtherError},
    {"Init->Echo", ServerCommand::InitEcho},
    {"TestData", ServerCommand::TestData},
    {"SessionData", ServerCommand::SessionData},
    {"Chat->Invite", ServerCommand::ChatInvite},
    {"Chat->UserList", ServerCommand::ChatUserList},
    {"Chat->Banned", ServerCommand::ChatBanned},
    {"Chat->SetOps", ServerCommand::ChatSetOps},
    {"Chat->AddUser", ServerCommand::ChatAddUser},
    {"Chat->RemoveUser", ServerCommand::ChatRemoveUser},
    {"ChatData", ServerCommand::ChatData},
    {"SysMessage", ServerCommand::SysMessage},
    {"Status->OK", ServerCommand::StatusOk},
    {"Score->OK", ServerCommand::ScoreOk},
    {"Cancel->OK", ServerCommand::CancelOk},
    {"NOOP->OK", ServerCommand::NoopOk},
    {"BootFromTest", ServerCommand::BootFromTest},
    {"AdminListenData", ServerCommand::AdminListenData},
    {"AdminListenData->UserManager", ServerCommand::AdminListenUserManager},
    {"Image->Data", ServerCommand::ImageData},
    {"Image->Error", ServerCommand::ImageError},
    {"Gradebook->Results", ServerCommand::GradebookResults},
    {"SessionSave->OK", ServerCommand::SessionSaveOk},
    {"Admin->User->Data", ServerCommand::AdminUserData},
    {"Admin->User->Auth", ServerCommand::AdminUserAuth},
    {"Admin->User->SessionData", ServerCommand::AdminUserSessionData},
    {"HelpDesk->Data", ServerCommand::HelpDeskData},
}};

/// The first row whose code equals the command code exactly (letter case counts), if any.
std::optional<ServerCommand> FindServerCommand(std::string_view requestCC);

}  // namespace orvane
