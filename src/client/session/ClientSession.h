#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/platform/SocketLink.h"
#include "core/session/SessionState.h"
#include "core/transport/CommandMessage.h"

namespace orvane {
class EventLoop;
class ScriptEngine;
}  // namespace orvane

namespace orvane::client {

class OsIdentity;
class Prompter;
class SettingsStore;

/// The platform pieces the client works with.
struct SignInServices {
  SettingsStore& settings;
  const OsIdentity& identity;
  Prompter& prompter;
  orvane::EventLoop& eventLoop;
};

/// What the program decides about the session at start.
struct SignInOptions {
  /// The command line after the program's name, its words joined by single spaces.
  std::string commandLine;
  /// The keep-alive goes out after this long without any other outgoing message.
  int noopIntervalMs = 30000;
  /// A lost connection is retried this often.
  int reconnectIntervalMs = 5000;
  /// Ends the program at once, without the shut-down steps.
  std::function<void()> endProgram;
  /// How long an ending after a submitted score waits for the server's confirmation.
  int deliveryWaitMs = 10000;
  /// Where question pictures are cached; empty for the installation's picture cache.
  std::filesystem::path pictureFolder;
  /// Where the answer journals are kept; empty for the user's data folder.
  std::filesystem::path journalFolder;
};

/// The client's session with the testing server, without a window: the one connection and its
/// transport, the session's state, the keep-alive and the reconnect timers, sending, the
/// settings, the run's script engine and the program's ending. What arrives and what happens to
/// the connection is handed to its owner through the callbacks.
class ClientSession : public QObject {
  Q_OBJECT

 public:
  ClientSession(SignInServices services, SignInOptions options, QObject* parent = nullptr);
  ~ClientSession() override;

  orvane::SessionState& State() { return m_state; }
  const orvane::SessionState& State() const { return m_state; }
  const SignInOptions& Options() const { return m_options; }
  Prompter& Prompts() { return m_services.prompter; }
  orvane::EventLoop& Loop() { return m_services.eventLoop; }
  const OsIdentity& Identity() const { return m_services.identity; }
  /// The one script engine of the run; the open test window is its host.
  orvane::ScriptEngine& Engine() { return *m_engine; }
  /// The folder question pictures are cached in.
  std::filesystem::path PictureFolder() const;
  /// The folder of the answer journals, the user's own.
  std::filesystem::path JournalFolder() const;
  /// The prefix of the packet identifiers of the client's own messages.
  const std::string& KeyCode() const { return m_net.NetDat().KeyCode(); }

  /// Hands a command message to the transport while connected; otherwise nothing at all
  /// happens. Returns the packet identifier, or an empty text when nothing was sent.
  std::string SendData(const std::string& request, const std::string& arguements,
                       const std::string& tData);
  /// Asks the server to stop sending an image; false when there is no connection to ask on.
  bool CancelTransmission();

  /// The user setting; sDefault when it is empty or missing and sDefault is not empty.
  QString GetSetting(const QString& sName, const QString& sDefault = {}) const;
  void SetSetting(const QString& sName, const QString& sValue);
  /// The same for the machine settings.
  QString GetSetting2(const QString& sName, const QString& sDefault = {}) const;
  void SetSetting2(const QString& sName, const QString& sValue);
  /// Whether flag perm (from 0) of the signed-in user's permissions is set.
  bool HasPermission(int perm) const;

  /// Connects to the address typed in the server box, waiting while it connects: over TLS when
  /// the setting kUseTlsSetting is "1", trusting the file named by kTlsCaFileSetting too. On
  /// success the retries stop, "Init" goes out and the keep-alive starts; false when it failed
  /// (the socket's error follows as a lost connection, after the user is told when the server's
  /// certificate is not trusted).
  bool Connect(const QString& serverText);
  static constexpr const char* kUseTlsSetting = "UseTls";
  static constexpr const char* kTlsCaFileSetting = "TlsCaFile";
  /// Whether a Connect is waiting for its connection.
  bool Connecting() const { return m_connecting; }
  /// The connection is gone: the keep-alive stops, the retries start, nothing waits any more.
  void ConnectionGone();
  /// The reply to the keep-alive arrived.
  void NoopAnswered();
  /// Closes the socket at once, as the program's end does.
  void Close();

  /// Ends the program at once, without the shut-down steps.
  void EndProgram();
  /// Ends the program once what was sent has reached the server: every frame written and, when
  /// the predicate names one, the awaited reply come. The wait is bounded, and a lost connection
  /// ends it at once.
  void EndProgramWhenDelivered(const std::function<bool()>& replyCame);

  /// A command message is complete: an incoming one, or an own one that has gone out.
  std::function<void(const orvane::CommandMessage& message)> MessageReceived;
  /// The server closed the connection, the socket failed, or a keep-alive went unanswered.
  std::function<void(bool socketError)> ConnectionLost;
  /// The reconnect timer fired.
  std::function<void()> RetryDue;

 private:
  void NOOPTimer_Timer();
  /// Reads what the "Init->Echo" settings say about the transport.
  void NoticeServerSettings(const std::string& parameter);
  void Net_DataStatus(const std::string& requestCC, std::int32_t bytesReceived,
                      std::int32_t bytesTotal);

  SignInServices m_services;
  SignInOptions m_options;
  orvane::SessionState m_state;
  std::unique_ptr<orvane::ScriptEngine> m_engine;
  SocketLink m_net;
  QTimer m_noopTimer;
  QTimer m_reconnectTimer;
  bool m_connecting = false;
  // The retries would repeat the same warning every few seconds; it is shown again only after
  // a connection has been made.
  bool m_toldUntrusted = false;
};

}  // namespace orvane::client
