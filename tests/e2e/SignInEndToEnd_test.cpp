// The real client against the real server with its demo database: sign in, see the demo
// tests, change the password and sign in with the new one, and ride out a server restart.
#include <gtest/gtest.h>

#include <QFile>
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

// A class list saved as UTF-8 by a spreadsheet that writes ";", with accents in the name, the
// alias and the password: the student signs in typing them as they are written.
TEST(SignInEndToEnd, AccentedNamesAndPasswordsFromAClassListSignIn) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  QTemporaryDir folder;
  const QString classList = folder.filePath("class.csv");
  {
    QFile file(classList);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("Name;Alias;Group;Password\n"
                       "chlo\u00E9.martin;Chlo\u00E9 Martin;Students;\u00C9t\u00E9-2026-ok\n")
            .toUtf8());
  }
  const ServerProcess::CommandRun imported = server.Administer({"user", "import", classList});
  ASSERT_EQ(imported.exitCode, 0) << imported.output.toStdString();
  EXPECT_TRUE(imported.output.contains(QStringLiteral("user 'chlo\u00E9.martin' added")))
      << imported.output.toStdString();

  ClientUnderTest client(server.Address());
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Connected!"; }));
  ASSERT_TRUE(client.LogIn(QStringLiteral("chlo\u00E9.martin").toStdString(),
                           QStringLiteral("\u00C9t\u00E9-2026-ok").toStdString()));
  // The wire and the session hold Windows-1252, one byte a character.
  EXPECT_EQ(client.Client().State().Username, "chlo\xE9.martin");

  // A password set on the command line afterwards counts just the same.
  ASSERT_EQ(server
                .Administer({"user", "passwd", QStringLiteral("chlo\u00E9.martin")},
                            QStringLiteral("No\u00EBl-2026-ok\n").toUtf8())
                .exitCode,
            0);
  ClientUnderTest second(server.Address());
  ASSERT_TRUE(second.LogIn(QStringLiteral("chlo\u00E9.martin").toStdString(),
                           QStringLiteral("No\u00EBl-2026-ok").toStdString()));

  const ServerProcess::CommandRun listed = server.Administer({"user", "list"});
  ASSERT_EQ(listed.exitCode, 0);
  EXPECT_TRUE(
      listed.output.contains(QStringLiteral("chlo\u00E9.martin\tStudents\tChlo\u00E9 Martin")))
      << listed.output.toStdString();
}

}  // namespace
}  // namespace orvane::e2e
