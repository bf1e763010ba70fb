#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace orvane::e2e {

/// The real testing server, started as an operator would start it: `orvane-server demo` on a
/// free loopback port with its database in a temporary folder. The demo accounts' passwords
/// are read from what it prints when it creates the database.
class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();

  /// Serves with the settings of this TOML file as well; call before Start.
  void UseConfig(const QString& path);
  /// Starts the server and waits until it accepts connections.
  bool Start();
  /// Ends the server as SIGTERM would, and waits for it.
  void Stop();

  /// "127.0.0.1:port", as the client's server box takes it.
  QString Address() const;
  /// What "orvane-server score list" prints for the user: one gradebook entry per line.
  QString ScoresOf(const std::string& user) const;
  /// What an operator's command did: its exit code (-1 when it did not end in time) and what it
  /// printed, standard output and errors together.
  struct CommandRun {
    int exitCode = -1;
    QString output;
  };
  /// Runs an operator's command ("test import FILE") on the server's database, as the operator
  /// would beside the running server, with `input` as what he types.
  CommandRun Administer(const QStringList& arguments, const QByteArray& input = {}) const;
  /// Imports a test document for the Students group into the running server's database, as the
  /// operator's `test import` does; true when it was imported.
  bool ImportTest(const QString& testId, const QByteArray& document) const;
  /// The generated password of a demo account, or empty when none was printed.
  std::string Password(const std::string& account) const;
  /// Adds an account with "orvane-server user add", as an operator would while it serves.
  bool AddUser(const std::string& name, const std::string& password, const std::string& group);

 private:
  bool WaitUntilListening();
  void ReadAccounts(const QString& output);

  QTemporaryDir m_folder;
  quint16 m_port = 0;
  QProcess m_process;
  std::map<std::string, std::string> m_passwords;
};

}  // namespace orvane::e2e
