#pragma once

#include <string>

namespace orvane::client {

class admTest;
class admUserEdit;
class admUserMan;
class ChangePwd;
class ChatChannels;
class GBSearch;
class HelpDeskMan;
class Quiz;
class SignIn;
class TestList;

/// The one record of the client's windows, kept by the application that opens them: the
/// dispatcher finds a window here, and whether a window counts as open is read from here alone.
/// Loading a window that is not open creates it with its wiring.
class WindowRegistry {
 public:
  virtual ~WindowRegistry() = default;

  virtual SignIn& SignInWindow() = 0;

  /// The test window whose closing steps have not run yet, or null.
  virtual Quiz* QuizWindow() const = 0;
  /// Loads a new test window (not shown) for a test that arrived; one still open is closed first.
  virtual Quiz& LoadQuiz() = 0;

  /// The test list window while it is open, or null.
  virtual TestList* TestListWindow() const = 0;
  /// The test list window, loaded (not shown) when it is not open.
  virtual TestList& LoadTestList() = 0;

  /// The password window while it is open, or null.
  virtual ChangePwd* ChangePwdWindow() const = 0;

  /// The table of open chat windows, one per channel, for the whole run: every chat window is
  /// opened, found and closed through it (`OpenChatChannel`, `InitChat`, `IsChannelOpen`,
  /// `CloseChatChannel`, `CloseAllChatWindows`).
  virtual ChatChannels& ChatForms() = 0;

  /// The help-desk manager while it is open, or null.
  virtual HelpDeskMan* HelpDeskWindow() const = 0;

  /// The gradebook search while it is open, or null.
  virtual GBSearch* GradebookWindow() const = 0;

  /// The user manager while it is open, or null.
  virtual admUserMan* AdmUserManWindow() const = 0;
  /// The server view by test while it is open, or null.
  virtual admTest* ServerViewWindow() const = 0;
  /// The open user editor under the key, or null. The open editors (`UserEditForms`) are keyed
  /// by the name the server knows each record by (`OldUserName`), letter case aside.
  virtual admUserEdit* UserEditForm(const std::string& key) const = 0;
  /// "Admin->User->Data": opens a user editor on the record with the group list.
  virtual void EditUser(const std::string& uGroups, const std::string& uData) = 0;

  /// The signed-in user's session has ended: his chat windows, the channel choice, the
  /// help-desk manager, the gradebook search, the user manager, the user editors and the server
  /// view close, as the server has taken him out of every channel and feed.
  virtual void CloseSessionWindows() = 0;

  /// Whether the test window, the test list, the password window and the user manager are
  /// open, read from the windows themselves so they can never disagree with them.
  bool TestOpen() const { return QuizWindow() != nullptr; }
  bool TestSelectOpen() const { return TestListWindow() != nullptr; }
  bool ChangePwdOpen() const { return ChangePwdWindow() != nullptr; }
  bool AdmUserManOpen() const { return AdmUserManWindow() != nullptr; }
};

}  // namespace orvane::client
