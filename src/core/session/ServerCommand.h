#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/transport/Commands.h"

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
    {kPasswordChangedCommand, ServerCommand::PasswordChanged},
    {kLoginSuccessCommand, ServerCommand::LoginSuccess},
    {kRegistrationRequiredCommand, ServerCommand::RegistrationRequired},
    {kRegistrationSuccessCommand, ServerCommand::RegistrationSuccess},
    {kTestListAuthCommand, ServerCommand::TestListAuth},
    {kLoginFailedCommand, ServerCommand::LoginFailed},
    {kInitFailedCommand, ServerCommand::InitFailed},
    {kOpenTestDeniedCommand, ServerCommand::OpenTestDenied},
    {kOtherErrorCommand, ServerCommand::OtherError},
    {kInitEchoCommand, ServerCommand::InitEcho},
    {kTestDataCommand, ServerCommand::TestData},
    {kSessionDataCommand, ServerCommand::SessionData},
    {kChatInviteCommand, ServerCommand::ChatInvite},
    {kChatUserListCommand, ServerCommand::ChatUserList},
    {kChatBannedCommand, ServerCommand::ChatBanned},
    {kChatSetOpsCommand, ServerCommand::ChatSetOps},
    {kChatAddUserCommand, ServerCommand::ChatAddUser},
    {kChatRemoveUserCommand, ServerCommand::ChatRemoveUser},
    {kChatDataCommand, ServerCommand::ChatData},
    {kSysMessageCommand, ServerCommand::SysMessage},
    {kStatusOkCommand, ServerCommand::StatusOk},
    {kScoreOkCommand, ServerCommand::ScoreOk},
    {kCancelOkCommand, ServerCommand::CancelOk},
    {kNoopOkCommand, ServerCommand::NoopOk},
    {kBootFromTestCommand, ServerCommand::BootFromTest},
    {kAdminListenDataCommand, ServerCommand::AdminListenData},
    {kAdminListenUserManagerDataCommand, ServerCommand::AdminListenUserManager},
    {kImageDataCommand, ServerCommand::ImageData},
    {kImageErrorCommand, ServerCommand::ImageError},
    {kGradebookResultsCommand, ServerCommand::GradebookResults},
    {kSessionSaveOkCommand, ServerCommand::SessionSaveOk},
    {kAdminUserDataCommand, ServerCommand::AdminUserData},
    {kAdminUserAuthCommand, ServerCommand::AdminUserAuth},
    {kAdminUserSessionDataCommand, ServerCommand::AdminUserSessionData},
    {kHelpDeskDataCommand, ServerCommand::HelpDeskData},
}};

/// The first row whose code equals the command code exactly (letter case counts), if any.
std::optional<ServerCommand> FindServerCommand(std::string_view requestCC);

}  // namespace orvane
