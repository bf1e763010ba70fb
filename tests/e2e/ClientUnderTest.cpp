/*
 * Runs the real client application against a given server address, with its settings, picture and
 * journal folders under a temporary directory, and with prompts, identity, spreadsheet and event
 * loop supplied by test helpers. The other methods drive the sign-in and test-list windows by
 * object name and wait through WaitUntil. They build on one another: SubmitLogin fills in the
 * sign-in window, LogIn waits for a filled test list, and StartTest selects through SelectTest
 * before it clicks Start.
 */
#include "ClientUnderTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "client/quiz/Quiz.h"
#include "client/signin/TestList.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {

using support::WaitUntil;

ClientUnderTest::ClientUnderTest(const QString& serverAddress, const std::string& commandLine,
                                 const std::vector<std::pair<QString, QString>>& machineSettings)
    : m_settings(m_folder.path()) {
  // All machine settings are written before the application is built and started, so they are in
  // place from its first read.
  m_settings.WriteMachine("LastServer", serverAddress);
  for (const auto& [name, value] : machineSettings) m_settings.WriteMachine(name, value);
  client::SignInOptions options;
  options.commandLine = commandLine;
  options.reconnectIntervalMs = 200;
  options.endProgram = [this] {
    ++m_endings;
    // The real program ends on the spot: what the socket still holds is never written.
    if (auto* socket = m_application->Session().findChild<QTcpSocket*>()) socket->abort();
  };
  // Each client gets its own folders inside its temporary directory, so two clients on one machine
  // do not share files.
  options.pictureFolder = std::filesystem::path(m_folder.path().toStdString()) / "ImageSave";
  options.journalFolder = std::filesystem::path(m_folder.path().toStdString()) / "journals";
  m_application = std::make_unique<client::ClientApplication>(
      client::SignInServices{m_settings, m_identity, m_prompter, m_eventLoop}, std::move(options));
  m_application->UseSpreadsheetLauncher(m_spreadsheet);
  // This pointer stays valid only as long as m_application lives.
  m_signIn = &m_application->SignInWindow();
  m_application->Start();
}

// The text must match a recorded prompt exactly, not just be part of one.
bool ClientUnderTest::Showed(const QString& text) const {
  const auto texts = m_prompter.Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

QString ClientUnderTest::Status() const {
  return Find<QLabel>("SBPanel1")->text();
}

bool ClientUnderTest::SubmitLogin(const std::string& user, const std::string& password) {
  // The method returns false only when Start never becomes enabled. It does not wait for the login
  // itself to succeed.
  if (!WaitUntil([this] { return Find<QPushButton>("Start")->isEnabled(); })) return false;
  Find<QLineEdit>("Login")->setText(QString::fromStdString(user));
  Find<QLineEdit>("Password")->setText(QString::fromStdString(password));
  Find<QPushButton>("Start")->click();
  return true;
}

// Success needs the test list to be visible with at least one row, so a login that is refused
// times out and returns false.
bool ClientUnderTest::LogIn(const std::string& user, const std::string& password) {
  if (!SubmitLogin(user, password)) return false;
  return WaitUntil([this] {
    return m_application->TestListWindow() != nullptr &&
           m_application->TestListWindow()->isVisible() && ListedTests().size() > 0;
  });
}

// Column 1 gives the test names. The list is empty when the window or its tree is missing.
QStringList ClientUnderTest::ListedTests() const {
  QStringList names;
  client::TestList* window = m_application->TestListWindow();
  if (!window) return names;
  auto* list = window->findChild<QTreeWidget*>("TestList");
  for (int row = 0; list && row < list->topLevelItemCount(); ++row) {
    names << list->topLevelItem(row)->text(1);
  }
  return names;
}

// Unlike ListedTests, the match is on the identifier in column 0, and it must be exact.
bool ClientUnderTest::SelectTest(const QString& testId) {
  const bool listed = WaitUntil([this] {
    client::TestList* window = m_application->TestListWindow();
    return window != nullptr && window->isVisible() && ListedTests().size() > 0;
  });
  if (!listed) return false;
  auto* list = m_application->TestListWindow()->findChild<QTreeWidget*>("TestList");
  const auto rows = list->findItems(testId, Qt::MatchExactly, 0);
  if (rows.isEmpty()) return false;
  list->setCurrentItem(rows.first());
  return true;
}

bool ClientUnderTest::StartTest(const QString& testId) {
  if (!SelectTest(testId)) return false;
  // This Start is the test list's button, not the one of the sign-in window.
  m_application->TestListWindow()->findChild<QPushButton*>("Start")->click();
  // The method waits only until the quiz window exists; it may not be visible yet, which is why
  // callers then wait for a question.
  return WaitUntil([this] { return m_application->QuizWindow() != nullptr; });
}

}  // namespace orvane::e2e
