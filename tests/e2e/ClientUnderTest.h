#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/app/ClientApplication.h"
#include "client/platform/QtEventLoop.h"
#include "client/platform/SettingsStore.h"
#include "client/signin/SignIn.h"
#include "support/client/FakeSpreadsheet.h"
#include "support/client/ScriptedPrompter.h"
#include "support/client/SignInHarness.h"

namespace orvane::e2e {

/// The real client with its sign-in window, with settings and picture cache in a temporary folder,
/// pointed at the real server.
class ClientUnderTest {
 public:
  /// commandLine is what follows the program's name ("-launch demo-x"). An ending of the program
  /// is counted and, as the real ending does, drops whatever has not been written yet.
  /// machineSettings (name, value) go into the machine's settings before the client starts.
  explicit ClientUnderTest(const QString& serverAddress, const std::string& commandLine = {},
                           const std::vector<std::pair<QString, QString>>& machineSettings = {});

  client::SignIn& Window() { return *m_signIn; }
  client::ClientApplication& Windows() { return *m_application; }
  client::ClientSession& Client() { return m_application->Session(); }
  support::ScriptedPrompter& Prompts() { return m_prompter; }
  /// Stands in for the spreadsheet program an export starts.
  support::FakeSpreadsheet& Spreadsheet() { return m_spreadsheet; }
  /// Whether a box with this text has been shown.
  bool Showed(const QString& text) const;

  template <typename Control>
  Control* Find(const char* name) const {
    return m_signIn->findChild<Control*>(name);
  }
  QString Status() const;

  /// Logs in and waits until the test list shows with at least one test.
  bool LogIn(const std::string& user, const std::string& password);
  /// Fills in the sign-in window and presses "Login", once the window is connected.
  bool SubmitLogin(const std::string& user, const std::string& password);
  /// How often the program would have ended.
  int Endings() const { return m_endings; }
  /// The names of the tests in the test list.
  QStringList ListedTests() const;
  /// Selects the test with this identifier in the test list; false when it is not listed.
  bool SelectTest(const QString& testId);
  /// Selects the test with this identifier in the test list and starts it; waits until its
  /// window is loaded.
  bool StartTest(const QString& testId);

 private:
  QTemporaryDir m_folder;
  client::SettingsStore m_settings;
  support::FixedIdentity m_identity;
  support::ScriptedPrompter m_prompter;
  support::FakeSpreadsheet m_spreadsheet;
  client::QtEventLoop m_eventLoop;
  std::unique_ptr<client::ClientApplication> m_application;
  client::SignIn* m_signIn = nullptr;
  int m_endings = 0;
};

}  // namespace orvane::e2e
