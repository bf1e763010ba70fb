#pragma once

#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/app/ClientApplication.h"
#include "client/platform/OsIdentity.h"
#include "client/platform/QtEventLoop.h"
#include "client/platform/SettingsStore.h"
#include "client/signin/SignIn.h"
#include "support/client/FakeServer.h"
#include "support/client/FakeSpreadsheet.h"
#include "support/client/ScriptedPrompter.h"

class QAction;
class QLabel;
class QWidget;

namespace orvane::support {

/// The workstation "COMPUTER" with the login name "user".
class FixedIdentity : public client::OsIdentity {
 protected:
  std::string LoginName() const override { return "user"; }
  std::string HostName() const override { return "COMPUTER"; }
};

/// The client application with its sign-in window wired to a FakeServer, a ScriptedPrompter and
/// settings in a temporary folder; endings of the program are counted instead of ending the test
/// program.
class SignInHarness {
 public:
  struct Options {
    std::string commandLine{};
    int noopIntervalMs = 30000;
    int reconnectIntervalMs = 5000;
    /// Whether the settings name the FakeServer as the last server.
    bool pointAtServer = true;
  };

  SignInHarness();
  ~SignInHarness();

  /// Creates and loads the sign-in window; with the server named it waits for its "Init".
  bool Start(const Options& options);
  bool Start() { return Start(Options{}); }
  /// Logs in by hand as "ann" and waits for the login to go out.
  bool LogIn(const std::string& password = "secret");
  /// Logs in and answers with "Status->LoginSuccess"; waits for the test list to show.
  bool LogInWith(const std::string& permissions, const std::string& testList);

  client::SignIn& Window() { return *m_signIn; }
  client::ClientApplication& Windows() { return *m_application; }
  client::ClientSession& Client() { return m_application->Session(); }
  orvane::SessionState& Session() { return Client().State(); }
  FakeServer& Server() { return m_server; }
  ScriptedPrompter& Prompts() { return m_prompter; }
  /// The spreadsheet program the gradebook export opens its files with.
  FakeSpreadsheet& Spreadsheet() { return m_spreadsheet; }
  const ScriptedPrompter& Prompts() const { return m_prompter; }
  client::SettingsStore& Settings() { return m_settings; }
  int Endings() const { return m_endings; }
  /// The picture cache of this sign-in window, inside its temporary folder.
  std::filesystem::path PictureFolder() const;
  /// The answer journals of this client, inside its temporary folder.
  std::filesystem::path JournalFolder() const;

  template <typename Control>
  Control* Find(const char* name) const {
    return m_signIn->findChild<Control*>(name);
  }
  /// The first panel of the status bar.
  QString Status() const;
  /// Whether a box with this text has been shown.
  bool Showed(const QString& text) const;
  /// Sends the messages from the server and waits until the client has dispatched them all (a
  /// "SysMessage" marker follows them); returns the boxes they showed, the marker's left out, or
  /// nothing when the marker never came.
  std::optional<std::vector<client::Prompt>> Deliver(
      const std::vector<orvane::CommandMessage>& messages);
  /// A mark for SentSince: everything the client has sent so far has arrived, and what it sends
  /// from now on counts as sent since.
  long long MarkSent();
  /// What the client sent after the mark, keep-alives left out, as "code|parameter|data" in the
  /// order it sent them, once all of it has arrived.
  std::vector<std::string> SentSince(long long mark);

 private:
  QTemporaryDir m_folder;
  client::SettingsStore m_settings;
  FixedIdentity m_identity;
  ScriptedPrompter m_prompter;
  FakeSpreadsheet m_spreadsheet;
  client::QtEventLoop m_eventLoop;
  FakeServer m_server;
  int m_endings = 0;
  std::unique_ptr<client::ClientApplication> m_application;
  client::SignIn* m_signIn = nullptr;
};

}  // namespace orvane::support
