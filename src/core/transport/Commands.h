#pragma once

// Every command code of the wire, in both directions, named once. Codes are compared exactly,
// letter case counting. Client and server use these names; no code is written out elsewhere.

namespace orvane {

// ---- Sign-in and the session -------------------------------------------------------------
inline constexpr const char* kInitCommand = "Init";
inline constexpr const char* kInitEchoCommand = "Init->Echo";
inline constexpr const char* kInitFailedCommand = "Error->InitFailed";
inline constexpr const char* kLoginCommand = "Login";
inline constexpr const char* kLoginSuccessCommand = "Status->LoginSuccess";
inline constexpr const char* kLoginFailedCommand = "Error->LoginFailed";
inline constexpr const char* kRegistrationCommand = "Login->Registration";
inline constexpr const char* kRegistrationRequiredCommand = "Login->RegistrationRequired";
inline constexpr const char* kRegistrationSuccessCommand = "Login->RegistrationSuccess";
inline constexpr const char* kLogOutCommand = "LogOut";
inline constexpr const char* kNoopCommand = "NOOP";
inline constexpr const char* kNoopOkCommand = "NOOP->OK";
inline constexpr const char* kChangePasswordCommand = "ChangePWD";
inline constexpr const char* kPasswordChangedCommand = "Status->PWDChanged";
inline constexpr const char* kStatusOkCommand = "Status->OK";
inline constexpr const char* kOtherErrorCommand = "Error->Other";
inline constexpr const char* kSysMessageCommand = "SysMessage";
/// Our own: the client reads parameters in the escaped form (core/transport/ParameterEscape.h).
/// Sent with empty parameter and data, once, to a server whose "Init->Echo" said it reads them
/// too; never answered.
inline constexpr const char* kParameterEscapesCommand = "Transport->ParameterEscapes";

// ---- Tests ---------------------------------------------------------------------------------
inline constexpr const char* kTestListCommand = "TestList";
inline constexpr const char* kTestListAuthCommand = "Status->TestListAuth";
inline constexpr const char* kGetTestCommand = "GetTest";
inline constexpr const char* kTestDataCommand = "TestData";
inline constexpr const char* kOpenTestDeniedCommand = "Error->OpenTestDenied";
inline constexpr const char* kBootFromTestCommand = "BootFromTest";
inline constexpr const char* kQuestionOrderCommand = "QuestionOrder";
inline constexpr const char* kTestStateCommand = "TestState";
inline constexpr const char* kQuestionProgressCommand = "Question#";
inline constexpr const char* kTestScoreCommand = "TestScore";
inline constexpr const char* kTestScoreCustomCommand = "TestScoreCustom";
inline constexpr const char* kScoreOkCommand = "Score->OK";
inline constexpr const char* kRemoveTestFromUserCommand = "RemoveTestFromUser";
inline constexpr const char* kHelpDeskCommand = "HelpDesk";

// ---- Saved sessions ------------------------------------------------------------------------
inline constexpr const char* kGetSessionCommand = "GetSession";
inline constexpr const char* kSessionDataCommand = "SessionData";
inline constexpr const char* kSessionSaveCommand = "Session->Save";
inline constexpr const char* kSessionSaveOkCommand = "SessionSave->OK";
/// Reports a script variable change: the parameter is the name, the data the value as stored.
inline constexpr const char* kVariableChangeCommand = "Session->VariableChange";

// ---- Pictures ------------------------------------------------------------------------------
inline constexpr const char* kGetImageCommand = "GetImage";
inline constexpr const char* kImageDataCommand = "Image->Data";
inline constexpr const char* kImageErrorCommand = "Image->Error";
inline constexpr const char* kImageOkCommand = "Image->OK";
/// Its parameter names what to cancel: "GetImage".
inline constexpr const char* kCancelDataCommand = "CancelData";
inline constexpr const char* kCancelOkCommand = "Cancel->OK";

// ---- Chat ----------------------------------------------------------------------------------
inline constexpr const char* kChatGetUserListCommand = "Chat->GetUserList";
inline constexpr const char* kChatUserListCommand = "Chat->UserList";
inline constexpr const char* kChatInviteCommand = "Chat->Invite";
inline constexpr const char* kChatBannedCommand = "Chat->Banned";
inline constexpr const char* kChatSetOpsCommand = "Chat->SetOps";
inline constexpr const char* kChatAddUserCommand = "Chat->AddUser";
inline constexpr const char* kChatRemoveUserCommand = "Chat->RemoveUser";
inline constexpr const char* kChatDataCommand = "ChatData";

// ---- Gradebook and administration -----------------------------------------------------------
inline constexpr const char* kGradebookSearchCommand = "GradebookSearch";
inline constexpr const char* kGradebookResultsCommand = "Gradebook->Results";
inline constexpr const char* kAdminUserEditCommand = "Admin->User->Edit";
inline constexpr const char* kAdminUserDataCommand = "Admin->User->Data";
inline constexpr const char* kAdminUserAuthorizationsCommand = "Admin->User->Authorizations";
inline constexpr const char* kAdminUserAuthCommand = "Admin->User->Auth";
inline constexpr const char* kAdminUserSessionInfoCommand = "Admin->User->SessionInfo";
inline constexpr const char* kAdminUserSessionDataCommand = "Admin->User->SessionData";
inline constexpr const char* kAdminListenUserManagerCommand = "Admin->ListenUserManager";
inline constexpr const char* kAdminListenUserManagerDataCommand = "AdminListenData->UserManager";
inline constexpr const char* kAdminUserChangeCommand = "Admin->User->Change";
inline constexpr const char* kAdminUserDeleteCommand = "Admin->User->Delete";
inline constexpr const char* kAdminListenTestCommand = "AdminListenTest";
/// A message from an administrator to everyone taking a test: the parameter names the test.
inline constexpr const char* kTestwideMessageCommand = "TestwideMessage";
inline constexpr const char* kAdminListenDataCommand = "AdminListenData";
inline constexpr const char* kHelpDeskConnectCommand = "HelpDesk->Connect";
inline constexpr const char* kHelpDeskDataCommand = "HelpDesk->Data";

// ---- Chat requests and the help-desk queue ---------------------------------------------------
// The parameter of every chat request is a chat address: channel, user, recipient.
inline constexpr const char* kChatDataSilentCommand = "ChatDataSilent";
inline constexpr const char* kChatInviteUserCommand = "Chat->InviteUser";
inline constexpr const char* kChatDeclineInviteCommand = "Chat->DeclineInvite";
inline constexpr const char* kChatKickUserCommand = "Chat->KickUser";
inline constexpr const char* kChatForceInviteCommand = "Chat->ForceInvite";
inline constexpr const char* kChatSetSettingsCommand = "Chat->SetSettings";
/// A line beginning with "/" typed into a chat window, for the server to interpret.
inline constexpr const char* kChatCommandCommand = "Chat->Command";
inline constexpr const char* kHelpDeskAnswerCommand = "HelpDesk->Answer";
/// The parameters of `kHelpDeskDataCommand`.
inline constexpr const char* kHelpDeskAddUserKind = "AddUser";
inline constexpr const char* kHelpDeskRemoveUserKind = "RemoveUser";

// ---- The administration feeds' words ---------------------------------------------------------
/// The parameters of `kAdminListenUserManagerDataCommand` and `kAdminListenDataCommand`.
inline constexpr const char* kFeedUserAddKind = "UserAdd";
inline constexpr const char* kFeedUserUpdateKind = "UserUpdate";
inline constexpr const char* kFeedUserRemoveKind = "UserRemove";
/// The parameters of `kAdminListenUserManagerCommand`: the connected users only, or the users
/// whose name or alias holds the data; an empty parameter subscribes to every user.
inline constexpr const char* kListenActiveOnlyFilter = "ActiveOnly";
inline constexpr const char* kListenSearchFilter = "Search";
/// The data that ends a feed subscription (`kAdminListenUserManagerCommand`,
/// `kAdminListenTestCommand`), with an empty parameter.
inline constexpr const char* kEndListeningData = "-";
/// The user-editor keys: the record of a user still to be created, and the registration form.
inline constexpr const char* kNewUserKey = "*NEW USER*";
inline constexpr const char* kRegistrationFormKey = "*USER REGISTRATION*";

}  // namespace orvane
