#include <QApplication>
#include <QStringList>
#include <cstring>
#include <iostream>

#include "client/app/ClientApplication.h"
#include "client/platform/ApplicationInfo.h"
#include "client/platform/MessageBoxPrompter.h"
#include "client/platform/OsIdentity.h"
#include "client/platform/QtEventLoop.h"
#include "client/platform/SettingsStore.h"
#include "client/platform/WireText.h"

int main(int argc, char** argv) {
  // Answered before any window exists, so it works on a machine without a display too; every
  // other word is the client's own command line.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "orvane " << orvane::client::ProgramVersion() << "\n";
    return 0;
  }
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
