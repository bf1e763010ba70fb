/*
 * Runs the server binary in demo mode on a free loopback port, with its database in a temporary
 * folder, and runs one-off operator commands on that same database file. The constructor fixes the
 * server's arguments, and UseConfig appends to them, so it only takes effect if called before
 * Start. Start waits for a listening socket, then reads the printed account passwords into a map
 * that Password looks up. Administer starts a separate process for each command with "--db"
 * appended; ScoresOf, ImportTest and AddUser all go through it.
 */
#include "ServerProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace orvane::e2e {

namespace {

// Listening on port 0 lets the system choose an unused port; the probe closes when it goes out of
// scope, so the server can bind that port.
quint16 FreeLoopbackPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

ServerProcess::ServerProcess() : m_port(FreeLoopbackPort()) {
  m_process.setProgram(ORVANE_SERVER_BINARY);
  m_process.setArguments({"demo", "--db", m_folder.filePath("demo.db"), "--bind", "127.0.0.1",
                          "--port", QString::number(m_port)});
  // Merged channels put the server's error output into the same stream that ReadAccounts scans.
  m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ServerProcess::~ServerProcess() {
  Stop();
}

void ServerProcess::UseConfig(const QString& path) {
  m_process.setArguments(m_process.arguments() << "--config" << path);
}

bool ServerProcess::Start() {
  m_process.start();
  if (!m_process.waitForStarted(10000)) return false;
  if (!WaitUntilListening()) return false;
  // The accounts are printed before the server listens; collect what has arrived of them.
  QString output = QString::fromUtf8(m_process.readAll());
  // Each wait ends after 200 ms without new output, so reading stops at the first such pause or
  // after 20 further chunks.
  for (int read = 0; read < 20 && m_process.waitForReadyRead(200); ++read) {
    output += QString::fromUtf8(m_process.readAll());
  }
  ReadAccounts(output);
  return true;
}

void ServerProcess::Stop() {
  // Returning early lets the destructor call Stop again after an explicit Stop or a failed Start
  // without harm.
  if (m_process.state() == QProcess::NotRunning) return;
  m_process.terminate();
  // terminate asks the server to end; kill is used only if it has not ended within 10 s.
  if (!m_process.waitForFinished(10000)) {
    m_process.kill();
    m_process.waitForFinished(10000);
  }
}

bool ServerProcess::WaitUntilListening() {
  // Gives up after 200 attempts, each a 100 ms connect wait plus a 50 ms sleep, so about 30 s at
  // most; a server that has exited stops the wait at once.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (m_process.state() == QProcess::NotRunning) return false;
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, m_port);
    if (probe.waitForConnected(100)) return true;
    QThread::msleep(50);
  }
  return false;
}

bool ServerProcess::ImportTest(const QString& testId, const QByteArray& document) const {
  const QString file = m_folder.filePath(testId + ".txt");
  QFile out(file);
  // A short write fails as well as a failed open, so the import never reads a truncated document.
  if (!out.open(QIODevice::WriteOnly) || out.write(document) != document.size()) return false;
  out.close();
  return Administer({"test", "import", file, "--id", testId, "--groups", "Students"}).exitCode == 0;
}

QString ServerProcess::Address() const {
  return "127.0.0.1:" + QString::number(m_port);
}

// Only lines that start with whitespace and have a parenthesised part before "password:" match;
// the first capture is the key and the second the value. A repeated name overwrites the earlier
// entry.
void ServerProcess::ReadAccounts(const QString& output) {
  // "  student1  (Students)  password: BvQNECQnakV3"
  static const QRegularExpression line(R"(^\s+(\S+)\s+\(.*\)\s+password:\s+(\S+)\s*$)",
                                       QRegularExpression::MultilineOption);
  for (auto match = line.globalMatch(output); match.hasNext();) {
    const auto found = match.next();
    m_passwords[found.captured(1).toStdString()] = found.captured(2).toStdString();
  }
}

QString ServerProcess::ScoresOf(const std::string& user) const {
  return Administer({"score", "list", QString::fromStdString(user)}).output;
}

ServerProcess::CommandRun ServerProcess::Administer(const QStringList& arguments,
                                                    const QByteArray& input) const {
  QProcess command;
  command.setProcessChannelMode(QProcess::MergedChannels);
  // "--db" goes after the caller's arguments, so every command works on the running server's
  // database file.
  command.start(ORVANE_SERVER_BINARY, QStringList(arguments)
                                          << "--db" << m_folder.filePath("demo.db"));
  command.write(input);
  // Closing the write channel ends the command's input, so a command that reads a password sees
  // end of input after the given line.
  command.closeWriteChannel();
  CommandRun run;
  // On timeout, exitCode stays -1 and output stays empty.
  if (!command.waitForFinished(30000)) return run;
  run.exitCode = command.exitCode();
  run.output = QString::fromUtf8(command.readAll());
  return run;
}

bool ServerProcess::AddUser(const std::string& name, const std::string& password,
                            const std::string& group) {
  // The password is passed on standard input with a trailing newline, not as an argument.
  return Administer({"user", "add", QString::fromStdString(name), "--group",
                     QString::fromStdString(group)},
                    QByteArray::fromStdString(password + "\n"))
             .exitCode == 0;
}

std::string ServerProcess::Password(const std::string& account) const {
  const auto found = m_passwords.find(account);
  // An account that was never printed gives an empty string, which the sign-in test asserts
  // against.
  return found == m_passwords.end() ? std::string() : found->second;
}

}  // namespace orvane::e2e
