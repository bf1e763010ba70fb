#include "support/client/SignInHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "client/session/TestList.h"
#include "support/client/WaitUntil.h"

namespace orvane::support {

SignInHarness::SignInHarness() : m_settings(m_folder.path()) {}

SignInHarness::~SignInHarness() = default;

bool SignInHarness::Start(const Options& options) {
  if (options.pointAtServer) m_settings.WriteMachine("LastServer", m_server.Address());
  client::SignInOptions signInOptions;
  signInOptions.commandLine = options.commandLine;
  signInOptions.noopIntervalMs = options.noopIntervalMs;
  signInOptions.reconnectIntervalMs = options.reconnectIntervalMs;
  signInOptions.endProgram = [this] { ++m_endings; };
  signInOptions.pictureFolder = PictureFolder();
  signInOptions.journalFolder = JournalFolder();
  m_application = std::make_unique<client::ClientApplication>(
      client::SignInServices{m_settings, m_identity, m_prompter, m_eventLoop},
      std::move(signInOptions));
  m_signIn = &m_application->SignInWindow();
  m_application->Start();
  if (!options.pointAtServer) return true;
  return WaitUntil([this] { return m_server.CountOf("Init") == 1; });
}

bool SignInHarness::LogIn(const std::string& password) {
  Find<QLineEdit>("Login")->setText("ann");
  Find<QLineEdit>("Password")->setText(QString::fromStdString(password));
  const std::size_t before = m_server.CountOf("Login");
  Find<QPushButton>("Start")->click();
  return WaitUntil([&] { return m_server.CountOf("Login") == before + 1; });
}

bool SignInHarness::LogInWith(const std::string& permissions, const std::string& testList) {
  m_server.Script("Login", {{"Status->LoginSuccess", "Students|ann|" + permissions, testList, ""}});
  return LogIn() && WaitUntil([this] {
           return Windows().TestListWindow() != nullptr && Windows().TestListWindow()->isVisible();
         });
}

std::filesystem::path SignInHarness::JournalFolder() const {
  return std::filesystem::path(m_folder.path().toStdString()) / "journals";
}

std::filesystem::path SignInHarness::PictureFolder() const {
  return std::filesystem::path(m_folder.path().toStdString()) / "ImageSave";
}

QString SignInHarness::Status() const {
  return Find<QLabel>("SBPanel1")->text();
}

bool SignInHarness::Showed(const QString& text) const {
  const std::vector<QString> texts = m_prompter.Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace orvane::support
