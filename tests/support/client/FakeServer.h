#pragma once

#include <QObject>
#include <QTcpServer>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/transport/CommandMessage.h"

class QTcpSocket;

namespace orvane::support {

/// A scripted testing server in the test's own process: it listens on a free loopback port,
/// speaks the packet framing with prefix "s" on every connection, records every command
/// message it receives and answers each command code with the replies scripted for it.
/// "NOOP" is answered with "NOOP->OK" and "Init" with an empty "Init->Echo" until scripted
/// otherwise.
class FakeServer : public QObject {
  Q_OBJECT

 public:
  FakeServer();
  ~FakeServer() override;

  std::uint16_t Port() const;
  /// The address as the sign-in window's server box takes it: "127.0.0.1:port".
  QString Address() const;

  /// Answers every later message with this code by these messages (none: no answer).
  void Script(const std::string& requestCC, std::vector<orvane::CommandMessage> replies);
  /// Sends a message unasked on the newest connection.
  void Send(const orvane::CommandMessage& message);
  /// Writes these bytes as they are on the newest connection, for frames no honest server sends.
  void SendFrames(std::string_view frames);
  /// Closes every connection from the server's side.
  void DropConnections();
  /// Stops accepting new connections (the server is gone) or starts again on the same port.
  void StopListening();
  bool Listen();

  /// Every message received, on every connection, in order.
  const std::vector<orvane::CommandMessage>& Received() const { return m_received; }
  /// The messages received with this code.
  std::vector<orvane::CommandMessage> ReceivedWith(const std::string& requestCC) const;
  std::size_t CountOf(const std::string& requestCC) const;
  int ConnectionsAccepted() const { return m_accepted; }
  int OpenConnections() const;

 private:
  class Connection;

  void OnNewConnection();
  /// The newest connection still open, if any.
  Connection* Newest();
  void OnMessage(Connection& connection, const orvane::CommandMessage& message);

  QTcpServer m_listener;
  std::uint16_t m_port = 0;
  std::vector<std::unique_ptr<Connection>> m_connections;
  std::map<std::string, std::vector<orvane::CommandMessage>> m_replies;
  std::vector<orvane::CommandMessage> m_received;
  int m_accepted = 0;
};

}  // namespace orvane::support
