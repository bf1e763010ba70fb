#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

#include "client/chat/ChatWindows.h"
#include "client/session/ClientSession.h"
#include "client/session/WindowRegistry.h"

namespace orvane {
class Questions;
}

namespace orvane::client {

class ChatChannelSelect;
class TestReport;

/// The client's composition root: creates the session and the windows, routes every message the
/// session receives to DispatchCommand, and keeps the registry of open windows. The windows say
/// what happened through their signals; what opens next is decided here.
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
  void CloseSessionWindows() override;

 private:
  /// The connection is gone: every window of the signed-in session closes, then the sign-in
  /// window takes over.
  void ConnectionLost(bool socketError);
  void QuizClosed(const Quiz* window, bool scoreSubmitted);
  void ShowReport(const std::string& summary, const orvane::Questions& quizDat, bool listAnswers);
  void TestListClosed(const TestList* window, bool forTest);
  void ChangePwdClosed(const ChangePwd* window);
  /// The server has not confirmed the score sent in time.
  void ScoreNotAnswered();
  /// Enters a channel as the signed-in user, or brings its open window forward.
  void EnterChannel(const std::string& channel);

  ClientSession m_session;
  std::unique_ptr<SignIn> m_signIn;
  QPointer<Quiz> m_quiz;
  QPointer<TestList> m_testList;
  QPointer<ChangePwd> m_changePwd;
  ChatWindows m_chatForms;
  QPointer<ChatChannelSelect> m_chatChannelSelect;
  QPointer<HelpDeskMan> m_helpDeskMan;
  QTimer m_scoreWait;
  /// The report of the last scoring while it is open; the test list that opens after the test
  /// window closes waits behind it.
  QPointer<TestReport> m_report;
};

}  // namespace orvane::client
