/*
 * Implements the client's window registry: windows are created on demand and held in QPointer
 * members, which read as null once a window is deleted, or in unique_ptr members. Their signals
 * are connected to handlers here, and a pointer is cleared only when the Closed signal comes from
 * the same window it holds. Session callbacks set in the constructor send every message to
 * DispatchCommand, a lost connection to ConnectionLost and a due retry to the sign-in window. The
 * closing handlers decide what comes next: a finished test leads to the report and the test list,
 * or ends a kiosk run; closing the test list goes back to sign-in; and a lost connection closes
 * every window of the session. User editors are kept in a keyed collection, one per key.
 */
#include "client/app/ClientApplication.h"

#include "client/admin/HelpDeskMan.h"
#include "client/admin/admTest.h"
#include "client/admin/admUserEdit.h"
#include "client/admin/admUserMan.h"
#include "client/app/DispatchCommand.h"
#include "client/chat/ChatChannelSelect.h"
#include "client/chat/ChatFrm.h"
#include "client/gradebook/GBSearch.h"
#include "client/platform/Prompter.h"
#include "client/platform/SpreadsheetLauncher.h"
#include "client/platform/WireText.h"
#include "client/quiz/Quiz.h"
#include "client/quiz/TestReport.h"
#include "client/signin/ChangePwd.h"
#include "client/signin/SignIn.h"
#include "client/signin/TestList.h"
#include "core/admin/UserAccountRecords.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// A score the server has not confirmed after this long is reported to the student.
constexpr int kScoreAnswerWaitMs = 15000;

}  // namespace

ClientApplication::ClientApplication(SignInServices services, SignInOptions options)
    : m_session(services, std::move(options)),
      m_signIn(std::make_unique<SignIn>(m_session)),
      m_chatForms(m_session),
      m_desktopSpreadsheet(std::make_unique<DesktopSpreadsheetLauncher>()),
      m_spreadsheet(m_desktopSpreadsheet.get()) {
  m_session.MessageReceived = [this](const orvane::CommandMessage& message) {
    // The application passes itself as the registry, so the dispatcher opens and finds windows
    // through it.
    DispatchCommand(m_session, *this, message);
  };
  m_session.ConnectionLost = [this](bool socketError) { ConnectionLost(socketError); };
  m_session.RetryDue = [this] { m_signIn->ConnectToServer(); };
  // The sign-in window asks for the registration form through this opener, so it never creates an
  // editor itself.
  m_signIn->SetRegistrationOpener(
      [this](SignIn&, const std::string& groups) { OpenRegistrationForm(groups); });
  // Single-shot: each start gives at most one warning, 15000 ms after QuizClosed starts the timer.
  m_scoreWait.setSingleShot(true);
  m_scoreWait.setInterval(kScoreAnswerWaitMs);
  connect(&m_scoreWait, &QTimer::timeout, this, &ClientApplication::ScoreNotAnswered);
}

void ClientApplication::ScoreNotAnswered() {
  // When it fires, an acknowledged score or a session that is no longer logged in leaves nothing
  // to report.
  if (m_session.State().ScoreAcknowledged || !m_session.State().LoginSuccess) return;
  m_session.Prompts().Inform(
      "The server has not confirmed your score after 15 seconds. Nothing is lost: your answers "
      "stay on this computer until the server confirms the score.",
      "Submitting Score", PromptIcon::Warning);
}

ClientApplication::~ClientApplication() {
  // The other windows refer to the session; they go first, without their closing steps.
  delete m_quiz.data();
  delete m_changePwd.data();
  delete m_testList.data();
  delete m_helpDeskMan.data();
  delete m_chatChannelSelect.data();
  m_gbSearch.reset();
  delete m_admUserMan.data();
  delete m_serverView.data();
  // Entries whose editor is already deleted hold null, and deleting null does nothing.
  for (auto& form : m_userEditForms) delete form.value.data();
}

void ClientApplication::Start() {
  m_signIn->Load();
}

Quiz* ClientApplication::QuizWindow() const {
  // A test window that exists but reports itself unloaded counts as no test window.
  return m_quiz != nullptr && !m_quiz->Unloaded() ? m_quiz.data() : nullptr;
}

Quiz& ClientApplication::LoadQuiz() {
  // The old test window is closed first; its Closed handler checks which window it belongs to, so
  // it cannot clear the new pointer.
  if (m_quiz) m_quiz->close();
  auto* quiz = new Quiz(m_session, m_quizChat);
  m_quiz = quiz;
  connect(quiz, &Quiz::ChatRequested, this, &ClientApplication::ShowChatChannelSelect);
  connect(quiz, &Quiz::Closed, this,
          [this, quiz](bool scoreSubmitted) { QuizClosed(quiz, scoreSubmitted); });
  connect(quiz, &Quiz::ClosedWithoutQuestions, this, [this] { m_signIn->show(); });
  connect(quiz, &Quiz::ReportReady, this, &ClientApplication::ShowReport);
  return *quiz;
}

void ClientApplication::QuizClosed(const Quiz* window, bool scoreSubmitted) {
  // An older window that closes after a new one was loaded leaves m_quiz alone.
  if (m_quiz == window) m_quiz = nullptr;
  orvane::SessionState& session = m_session.State();
  if (session.AutoLoadedTest) {
    // A kiosk run ends with the test, but not before its score has reached the server.
    if (scoreSubmitted) {
      m_session.EndProgramWhenDelivered([&session] { return session.ScoreAcknowledged; });
    } else {
      m_session.EndProgram();
    }
    return;
  }
  // The open list is reused if there is one.
  TestList& testList = LoadTestList();
  if (scoreSubmitted) {
    // The list is asked for once the server has confirmed the score.
    testList.SetWaitingText("Submitting Score to server...");
    // The timer does not ask for the list: it only warns if no confirmation has come after
    // kScoreAnswerWaitMs.
    m_scoreWait.start();
  } else {
    testList.SetWaitingText("Waiting for test list. Please Wait...");
    // With no score sent, the list is asked for at once for the signed-in user.
    m_session.SendData(orvane::kTestListCommand, session.Username, "");
  }
  testList.show();
  // The report comes back in front of the list that has just been shown.
  if (m_report) m_report->BringToFront();
}

void ClientApplication::ShowReport(const std::string& summary, const orvane::Questions& quizDat,
                                   bool listAnswers) {
  auto* report = new TestReport;
  // Each new report replaces the one tracked here.
  m_report = report;
  // Closing the report also closes a test window that is still open.
  connect(report, &TestReport::Closed, this, [this] {
    if (Quiz* quiz = QuizWindow()) quiz->close();
  });
  // The summary has to be set before GenerateReport builds the report.
  report->Summary = summary;
  report->GenerateReport(quizDat, listAnswers);
}

TestList* ClientApplication::TestListWindow() const {
  return m_testList;
}

TestList& ClientApplication::LoadTestList() {
  if (m_testList) return *m_testList;
  auto* testList = new TestList(m_session);
  m_testList = testList;
  connect(testList, &TestList::Closed, this,
          [this, testList](bool forTest) { TestListClosed(testList, forTest); });
  connect(testList, &TestList::ChangePasswordRequested, this,
          &ClientApplication::ShowChangePassword);
  connect(testList, &TestList::ChatRequested, this, &ClientApplication::ShowChatChannelSelect);
  connect(testList, &TestList::HelpDeskManagerRequested, this,
          &ClientApplication::ShowHelpDeskManager);
  connect(testList, &TestList::UserManagerRequested, this, &ClientApplication::ShowUserManager);
  connect(testList, &TestList::ServerViewRequested, this, &ClientApplication::ShowServerView);
  // Mode 0 shows the own scores and mode 1 any user's, as OpenGradebook takes them.
  connect(testList, &TestList::MyScoresRequested, this, [this] { OpenGradebook(0); });
  connect(testList, &TestList::GradebookSearchRequested, this, [this] { OpenGradebook(1); });
  return *testList;
}

void ClientApplication::TestListClosed(const TestList* window, bool forTest) {
  if (m_testList == window) m_testList = nullptr;
  // A close with forTest set keeps the session; any other close logs out and shuts every session
  // window.
  if (forTest) return;
  CloseSessionWindows();
  m_signIn->Logout();
  // With UseNTAuth the program ends instead of showing sign-in again.
  if (m_session.State().UseNTAuth) {
    m_session.EndProgram();
    return;
  }
  m_signIn->EnableStart(true);
  m_signIn->show();
}

QStringList ClientApplication::ListedTestNames() const {
  return m_testList ? m_testList->TestNames() : QStringList();
}

ChangePwd* ClientApplication::ChangePwdWindow() const {
  return m_changePwd;
}

void ClientApplication::ShowChangePassword() {
  if (!m_changePwd) {
    auto* changePwd = new ChangePwd(m_session);
    m_changePwd = changePwd;
    connect(changePwd, &ChangePwd::Closed, this, [this, changePwd] { ChangePwdClosed(changePwd); });
  }
  m_changePwd->show();
  m_changePwd->raise();
}

void ClientApplication::ChangePwdClosed(const ChangePwd* window) {
  if (m_changePwd == window) m_changePwd = nullptr;
  // Closing the password window enables the test list's session items again.
  if (m_testList) m_testList->EnableSessionItems(true);
}

void ClientApplication::ConnectionLost(bool socketError) {
  if (socketError) m_signIn->Net_Error();
  // The lost-connection message is shown only if a test, the test list or the password window was
  // open.
  bool windowWasOpen = TestOpen();
  if (Quiz* quiz = QuizWindow()) quiz->close();
  if (m_testList) {
    m_testList->close();
    windowWasOpen = true;
  }
  if (m_changePwd) {
    m_changePwd->close();
    windowWasOpen = true;
  }
  CloseSessionWindows();
  if (windowWasOpen) m_session.Prompts().Inform("Connection to test server has been lost!");
  // The sign-in window is told last, after every session window has closed.
  m_signIn->Net_Close();
}

void ClientApplication::EnterChannel(const std::string& channel) {
  // InitChat gives the channel's window, new or already open, and that window is brought forward.
  m_chatForms.InitChat(channel, m_session.State().Username).BringToFront();
}

void ClientApplication::ShowChatChannelSelect() {
  if (!m_chatChannelSelect) {
    m_chatChannelSelect = new ChatChannelSelect(m_session.Prompts());
    connect(m_chatChannelSelect, &ChatChannelSelect::ChannelChosen, this,
            &ClientApplication::EnterChannel);
  }
  // The select window is created once and opened again on each request.
  m_chatChannelSelect->Open();
}

HelpDeskMan* ClientApplication::HelpDeskWindow() const {
  return m_helpDeskMan;
}

void ClientApplication::ShowHelpDeskManager() {
  // An open help desk is only raised; Connect runs only for a new one.
  if (m_helpDeskMan) {
    m_helpDeskMan->raise();
    m_helpDeskMan->activateWindow();
    return;
  }
  auto* helpDesk = new HelpDeskMan(m_session);
  m_helpDeskMan = helpDesk;
  connect(helpDesk, &HelpDeskMan::ChannelWanted, this, &ClientApplication::EnterChannel);
  connect(helpDesk, &HelpDeskMan::Closed, this, [this, helpDesk] {
    if (m_helpDeskMan == helpDesk) m_helpDeskMan = nullptr;
  });
  helpDesk->Connect();
}

GBSearch* ClientApplication::GradebookWindow() const {
  // The search object lives for the whole run, but counts as a window only while IsOpen.
  return m_gbSearch != nullptr && m_gbSearch->IsOpen() ? m_gbSearch.get() : nullptr;
}

void ClientApplication::OpenGradebook(int gbPermMode) {
  if (!m_gbSearch)
    m_gbSearch = std::make_unique<GBSearch>(
        m_session, [this] { return ListedTestNames(); }, *m_spreadsheet);
  m_gbSearch->OpenGB(gbPermMode);
}

void ClientApplication::OpenGradebookFor(const std::string& userName) {
  OpenGradebook(1);
  m_gbSearch->SetUser(FromWire(userName));
  m_gbSearch->SetCloseOnNoResults(true);
  // A start date of 1900-01-01 makes the search cover all of the user's scores.
  m_gbSearch->SetStartDate(orvane::CalendarDate{1900, 1, 1});
  m_gbSearch->DoSearch();
}

admUserMan* ClientApplication::AdmUserManWindow() const {
  return m_admUserMan;
}

void ClientApplication::ShowUserManager() {
  if (!m_admUserMan) {
    auto* userMan = new admUserMan(m_session);
    m_admUserMan = userMan;
    connect(userMan, &admUserMan::ChannelWanted, this, &ClientApplication::EnterChannel);
    connect(userMan, &admUserMan::GradebookWanted, this, &ClientApplication::OpenGradebookFor);
    connect(userMan, &admUserMan::Closed, this, [this, userMan] {
      if (m_admUserMan == userMan) m_admUserMan = nullptr;
      // Closing the user manager shows the test list again, if there is one.
      if (m_testList) m_testList->show();
    });
  }
  // An open manager is brought forward again; ConnectToUM subscribes only the first time.
  m_admUserMan->ConnectToUM();
}

admTest* ClientApplication::ServerViewWindow() const {
  return m_serverView;
}

void ClientApplication::ShowServerView(const std::string& test) {
  if (!m_serverView) {
    auto* view = new admTest(m_session);
    m_serverView = view;
    connect(view, &admTest::Closed, this, [this, view] {
      if (m_serverView == view) m_serverView = nullptr;
      if (m_testList) m_testList->show();
    });
    // Only a new view connects to the requested test; an open view is raised and keeps its own
    // test.
    view->ConnectToTest(test);
  } else {
    m_serverView->raise();
  }
  if (m_testList) m_testList->hide();
}

admUserEdit* ClientApplication::UserEditForm(const std::string& key) const {
  const QPointer<admUserEdit>* form = m_userEditForms.Item(key);
  // Item gives null for an unknown key, and data() gives null once the editor has been deleted.
  return form != nullptr ? form->data() : nullptr;
}

admUserEdit& ClientApplication::AddUserEditForm(const std::string& key) {
  auto* editor = new admUserEdit(m_session);
  // An entry whose editor has gone without closing would hold the key.
  m_userEditForms.Remove(key);
  m_userEditForms.Add(key, editor);
  connect(editor, &admUserEdit::Closed, this, [this, editor](bool abandonedRegistration) {
    UserEditFormClosed(editor, abandonedRegistration);
  });
  return *editor;
}

void ClientApplication::UserEditFormClosed(const admUserEdit* editor, bool abandonedRegistration) {
  // The entry is removed only if it still maps to this editor, so a newer editor under the same
  // key is kept.
  if (UserEditForm(editor->OldUserName()) == editor) m_userEditForms.Remove(editor->OldUserName());
  // A registration form closed without registering lets the person try to log in again.
  if (abandonedRegistration) m_signIn->EnableStart(true);
}

void ClientApplication::EditUser(const std::string& uGroups, const std::string& uData) {
  // The key is the name inside the record itself.
  const std::string key = orvane::ReadUserDataRecord(uData).name;
  if (admUserEdit* open = UserEditForm(key)) {
    open->BringToFront();
    return;
  }
  admUserEdit& editor = AddUserEditForm(key);
  editor.EditUser(uGroups, uData);
  editor.BringToFront();
}

void ClientApplication::OpenRegistrationForm(const std::string& groups) {
  if (admUserEdit* open = UserEditForm(orvane::kRegistrationFormKey)) {
    open->BringToFront();
    return;
  }
  admUserEdit& form = AddUserEditForm(orvane::kRegistrationFormKey);
  // Connected before RegistrationMode, so the form can hand the name and password back whenever it
  // submits.
  connect(&form, &admUserEdit::Registering, m_signIn.get(), &SignIn::SetTypedLogin);
  form.RegistrationMode(m_signIn->TypedUserName(), m_signIn->TypedPassword(), groups);
}

void ClientApplication::CloseSessionWindows() {
  if (m_admUserMan) m_admUserMan->close();
  if (m_serverView) m_serverView->close();
  // Closing an editor can remove its entry through UserEditFormClosed, so the loop works on a
  // copied list.
  std::vector<QPointer<admUserEdit>> editors;
  for (const auto& form : m_userEditForms) editors.push_back(form.value);
  for (const QPointer<admUserEdit>& editor : editors) {
    // An editor deleted in the meantime reads as null and is skipped.
    if (editor) editor->close();
  }
  if (m_chatChannelSelect) m_chatChannelSelect->close();
  // The help desk is disconnected rather than closed.
  if (m_helpDeskMan) m_helpDeskMan->Disconnect();
  // The gradebook is closed only if it is open.
  if (GBSearch* gradebook = GradebookWindow()) gradebook->close();
  m_chatForms.CloseAllChatWindows();
}

}  // namespace orvane::client
