#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>

#include "client/app/QuizChatLink.h"
#include "client/app/WindowRegistry.h"
#include "client/chat/ChatWindows.h"
#include "client/session/ClientSession.h"
#include "core/util/KeyedCollection.h"

namespace orvane {
class Questions;
}

namespace orvane::client {

class ChatChannelSelect;
class GBSearch;
class SpreadsheetLauncher;
class TestReport;

/// The client's composition root, which main.cpp and the test harnesses create: it owns the
/// session and the sign-in window, routes every message the session receives to DispatchCommand,
/// and is the WindowRegistry, which opens the windows, wires their signals and decides what opens
/// next. The windows take the session and say what happened through their signals; none of them
/// knows another window, so a new window is created here, gets the session and plugs its signals
/// in here. After a scoring the report opens first and the test list after it, and the report is
/// brought back in front once the list shows, so the student reads his result first.
class ClientApplication : public QObject, public WindowRegistry {
  Q_OBJECT

 public:
  ClientApplication(SignInServices services, SignInOptions options);
  ~ClientApplication() override;
  ClientApplication(const ClientApplication&) = delete;
  ClientApplication& operator=(const ClientApplication&) = delete;

  ClientSession& Session() { return m_session; }
  /// The start-up steps of the sign-in window: command line, settings, showing it, connecting.
  void Start();

  SignIn& SignInWindow() override { return *m_signIn; }
  Quiz* QuizWindow() const override;
  Quiz& LoadQuiz() override;
  TestList* TestListWindow() const override;
  TestList& LoadTestList() override;
  ChangePwd* ChangePwdWindow() const override;
  /// Shows the password window, creating it when it is not open.
  void ShowChangePassword();
  ChatChannels& ChatForms() override { return m_chatForms; }
  /// Shows the window that asks for a channel to enter, creating it when it is not open.
  void ShowChatChannelSelect();
  HelpDeskMan* HelpDeskWindow() const override;
  /// Opens the help-desk manager and subscribes it, or brings the open one forward.
  void ShowHelpDeskManager();
  GBSearch* GradebookWindow() const override;
  /// Opens the gradebook search: 0 the own scores, 1 any user's.
  void OpenGradebook(int gbPermMode);
  /// Opens the gradebook search on all of one user's scores and searches at once; an empty
  /// result closes it (the user manager's "&Gradebook").
  void OpenGradebookFor(const std::string& userName);
  /// The program the gradebook export opens its file with; the desktop's by default. Takes
  /// effect for a gradebook search not opened yet.
  void UseSpreadsheetLauncher(SpreadsheetLauncher& launcher) { m_spreadsheet = &launcher; }
  admUserMan* AdmUserManWindow() const override;
  /// Opens the user manager and subscribes it, or brings the open one forward.
  void ShowUserManager();
  admTest* ServerViewWindow() const override;
  /// Opens the server view of the test; the test list is hidden while it is open.
  void ShowServerView(const std::string& test);
  admUserEdit* UserEditForm(const std::string& key) const override;
  /// Opens an editor on the record, unless one is open under its key: that one is brought
  /// forward and the record dropped, so nothing typed into it is lost.
  void EditUser(const std::string& uGroups, const std::string& uData) override;
  void CloseSessionWindows() override;

 private:
  /// The connection is gone: every window of the signed-in session closes, then the sign-in
  /// window takes over.
  void ConnectionLost(bool socketError);
  void QuizClosed(const Quiz* window, bool scoreSubmitted);
  void ShowReport(const std::string& summary, const orvane::Questions& quizDat, bool listAnswers);
  void TestListClosed(const TestList* window, bool forTest);
  void ChangePwdClosed(const ChangePwd* window);
  /// The names of the open test list's tests, in list order; none while no test list is open.
  QStringList ListedTestNames() const;
  /// The server has not confirmed the score sent in time.
  void ScoreNotAnswered();
  /// Enters a channel as the signed-in user, or brings its open window forward.
  void EnterChannel(const std::string& channel);
  /// The registration form for the name and password typed at the sign-in window, or the open
  /// form brought forward.
  void OpenRegistrationForm(const std::string& groups);
  /// A new editor, entered in UserEditForms under the key until it closes.
  admUserEdit& AddUserEditForm(const std::string& key);
  void UserEditFormClosed(const admUserEdit* editor, bool abandonedRegistration);

  ClientSession m_session;
  std::unique_ptr<SignIn> m_signIn;
  QPointer<Quiz> m_quiz;
  QPointer<TestList> m_testList;
  QPointer<ChangePwd> m_changePwd;
  ChatWindows m_chatForms;
  /// The chat windows as the test window's scripts reach them.
  QuizChatLink m_quizChat{m_chatForms};
  QPointer<ChatChannelSelect> m_chatChannelSelect;
  QPointer<HelpDeskMan> m_helpDeskMan;
  std::unique_ptr<SpreadsheetLauncher> m_desktopSpreadsheet;
  SpreadsheetLauncher* m_spreadsheet = nullptr;
  /// The one gradebook search of the run, created when first opened.
  std::unique_ptr<GBSearch> m_gbSearch;
  QPointer<admUserMan> m_admUserMan;
  QPointer<admTest> m_serverView;
  /// The open user editors (`UserEditForms`), keyed by the name the server knows each record by
  /// (`OldUserName`).
  orvane::KeyedCollection<QPointer<admUserEdit>> m_userEditForms;
  QTimer m_scoreWait;
  /// The report of the last scoring while it is open; the test list that opens after the test
  /// window closes waits behind it.
  QPointer<TestReport> m_report;
};

}  // namespace orvane::client
