// The real client against the real server with its demo database: sign in, see the demo
// tests, change the password and sign in with the new one, and ride out a server restart.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "client/platform/QtEventLoop.h"
#include "client/platform/SettingsStore.h"
#include "client/signin/ChangePwd.h"
#include "client/signin/SignIn.h"
#include "client/signin/TestList.h"
#include "support/client/ScriptedPrompter.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::WaitUntil;

TEST(SignInEndToEnd, DemoAccountSignsInSeesItsTestsAndChangesItsPassword) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  const std::string password = server.Password("student1");
  ASSERT_FALSE(password.empty());

  ClientUnderTest client(server.Address());
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Connected!"; }));
  ASSERT_TRUE(client.LogIn("student1", password));
  EXPECT_GE(client.ListedTests().size(), 1);
  EXPECT_EQ(client.Client().State().Username, "student1");
  EXPECT_FALSE(client.Client().HasPermission(0));

  client.Windows().ShowChangePassword();
  client::ChangePwd* window = client.Windows().ChangePwdWindow();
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
  EXPECT_TRUE(client.Client().HasPermission(0));
}

}  // namespace
}  // namespace orvane::e2e
