#include <QApplication>
#include <QStringList>

#include "client/ClientApplication.h"
#include "client/platform/MessageBoxPrompter.h"
#include "client/platform/OsIdentity.h"
#include "client/platform/QtEventLoop.h"
#include "client/platform/SettingsStore.h"
#include "client/platform/WireText.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The sign-in window is hidden while a user is signed in, and the test list closes while a
  // test runs; the program ends only through the sign-in window.
  application.setQuitOnLastWindowClosed(false);

  orvane::client::SettingsStore settings;
  orvane::client::OsIdentity identity;
  orvane::client::MessageBoxPrompter prompter;
  orvane::client::QtEventLoop eventLoop;

  orvane::client::SignInOptions options;
  QStringList words = application.arguments();
  if (!words.isEmpty()) words.removeFirst();
  // A test identifier goes on the wire like every other text, in the wire's character set.
  options.commandLine = orvane::client::ToWire(words.join(' '));

  orvane::client::ClientApplication client({settings, identity, prompter, eventLoop},
                                           std::move(options));
  client.Start();
  return application.exec();
}
