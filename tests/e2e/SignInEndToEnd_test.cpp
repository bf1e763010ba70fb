// The real client against the real server with its demo database: sign in, see the demo
// tests, change the password and sign in with the new one, and ride out a server restart.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "ServerProcess.h"
#include "client/admin/ChangePwd.h"
#include "client/platform/QtEventLoop.h"
#include "client/platform/SettingsStore.h"
#include "client/session/SignIn.h"
#include "client/session/TestList.h"
#include "support/ScriptedPrompter.h"
#include "support/SignInHarness.h"
#include "support/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::WaitUntil;

/// A sign-in window with settings in a temporary folder that name the real server.
class ClientUnderTest {
 public:
  explicit ClientUnderTest(const QString& serverAddress) : m_settings(m_folder.path()) {
    m_settings.WriteMachine("LastServer", serverAddress);
    client::SignInOptions options;
    options.reconnectIntervalMs = 200;
    options.endProgram = [] {};
    m_signIn = std::make_unique<client::SignIn>(
        client::SignInServices{m_settings, m_identity, m_prompter, m_eventLoop},
        std::move(options));
    m_signIn->Load();
  }

  client::SignIn& Window() { return *m_signIn; }
  support::ScriptedPrompter& Prompts() { return m_prompter; }

  template <typename Control>
  Control* Find(const char* name) const {
    return m_signIn->findChild<Control*>(name);
  }
  QString Status() const { return Find<QLabel>("SBPanel1")->text(); }

  bool LogIn(const std::string& user, const std::string& password) {
    if (!WaitUntil([this] { return Find<QPushButton>("Start")->isEnabled(); })) return false;
    Find<QLineEdit>("Login")->setText(QString::fromStdString(user));
    Find<QLineEdit>("Password")->setText(QString::fromStdString(password));
    Find<QPushButton>("Start")->click();
    return WaitUntil([this] {
      return m_signIn->TestListWindow() != nullptr && m_signIn->TestListWindow()->isVisible() &&
             ListedTests().size() > 0;
    });
  }

  QStringList ListedTests() const {
    QStringList names;
    client::TestList* window = m_signIn->TestListWindow();
    if (!window) return names;
    auto* list = window->findChild<QTreeWidget*>("TestList");
    for (int row = 0; list && row < list->topLevelItemCount(); ++row) {
      names << list->topLevelItem(row)->text(1);
    }
    return names;
  }

 private:
  QTemporaryDir m_folder;
  client::SettingsStore m_settings;
  support::FixedIdentity m_identity;
  support::ScriptedPrompter m_prompter;
  client::QtEventLoop m_eventLoop;
  std::unique_ptr<client::SignIn> m_signIn;
};

TEST(SignInEndToEnd, DemoAccountSignsInSeesItsTestsAndChangesItsPassword) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  const std::string password = server.Password("student1");
  ASSERT_FALSE(password.empty());

  ClientUnderTest client(server.Address());
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Connected!"; }));
  ASSERT_TRUE(client.LogIn("student1", password));
  EXPECT_GE(client.ListedTests().size(), 1);
  EXPECT_EQ(client.Window().Session().Username, "student1");
  EXPECT_FALSE(client.Window().HasPermission(0));

  client.Window().ShowChangePassword();
  client::ChangePwd* window = client.Window().ChangePwdWindow();
  ASSERT_NE(window, nullptr);
  window->findChild<QLineEdit*>("Pwd1")->setText("a new passphrase");
  window->findChild<QLineEdit*>("Pwd2")->setText("a new passphrase");
  window->findChild<QPushButton*>("Ok")->click();
  ASSERT_TRUE(WaitUntil([&] {
    const auto texts = client.Prompts().Texts();
    return std::find(texts.begin(), texts.end(), "Password Successfully Changed!") != texts.end();
  }));

  // The new password is the one that counts from now on.
  ClientUnderTest second(server.Address());
  ASSERT_TRUE(second.LogIn("student1", "a new passphrase"));
}

TEST(SignInEndToEnd, ClientReconnectsByItselfWhenTheServerComesBack) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  ClientUnderTest client(server.Address());
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Connected!"; }));

  server.Stop();
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Not Connected!"; }));

  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Connected!"; }));
  ASSERT_TRUE(client.LogIn("admin", server.Password("admin")));
  EXPECT_TRUE(client.Window().HasPermission(0));
}

}  // namespace
}  // namespace orvane::e2e
