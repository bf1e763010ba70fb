/*
 * Runs a loopback server for client tests. The QTcpServer hands each accepted socket to a
 * Connection, which feeds the socket's bytes into a NetData with prefix "s" and passes each
 * completed message to FakeServer::OnMessage. OnMessage records the message and writes the replies
 * scripted for its code back on the same connection. Outgoing frames go through Connection::Send,
 * which counts their bytes in a FrameWriteTracker; as the socket reports bytes written, NetData is
 * asked for further chunks. Messages a test sends unasked go only to the newest connection still
 * open.
 */
#include "support/client/FakeServer.h"

#include <QTcpSocket>
#include <algorithm>

#include "client/platform/FrameWriteTracker.h"
#include "core/session/OwnMessages.h"
#include "core/transport/NetData.h"
#include "core/transport/PacketSink.h"

namespace orvane::support {

/// One client connection: its socket and the server side's packet transport on it.
class FakeServer::Connection : public orvane::PacketSink {
 public:
  Connection(FakeServer& server, QTcpSocket* socket) : m_socket(socket), m_netData("s") {
    m_netData.SetNetObj(this);
    // Messages that IsOwnMessage marks as carrying the server's own "s" packet id are not passed
    // on, so only the client's messages are recorded and answered.
    m_netData.DataComplete = [this, &server](const orvane::CommandMessage& message) {
      if (!orvane::IsOwnMessage(message.pID, "s")) server.OnMessage(*this, message);
    };
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] {
      const QByteArray bytes = m_socket->readAll();
      m_netData.ProcessIncoming(
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    // SendNextChunk runs as many times as Confirm reports for these written bytes, so data that is
    // still queued goes out only as earlier writes complete.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 bytes) {
      for (std::size_t done = m_written.Confirm(bytes); done > 0; --done) {
        m_netData.SendNextChunk("");
      }
    });
  }
  // The socket is deleted later through the event loop rather than at once.
  ~Connection() override { m_socket->deleteLater(); }

  void Send(std::string_view frame) override {
    // A frame meant for a socket that is no longer connected is dropped and never counted, so the
    // tracker holds only bytes that were really written.
    if (m_socket->state() != QAbstractSocket::ConnectedState) return;
    m_socket->write(frame.data(), static_cast<qint64>(frame.size()));
    m_written.Add(frame.size());
  }

  void SendMessage(const orvane::CommandMessage& message) {
    m_netData.SendData(message.RequestCC, message.RequestParam, message.RequestData);
  }

  bool IsOpen() const { return m_socket->state() == QAbstractSocket::ConnectedState; }
  void Drop() { m_socket->abort(); }

 private:
  QTcpSocket* m_socket;
  orvane::NetData m_netData;
  client::FrameWriteTracker m_written;
};

FakeServer::FakeServer() {
  // These are defaults, one reply each; calling Script with the same code replaces them.
  m_replies["NOOP"] = {{"NOOP->OK", "", "", ""}};
  m_replies["Init"] = {{"Init->Echo", "", "", ""}};
  connect(&m_listener, &QTcpServer::newConnection, this, &FakeServer::OnNewConnection);
  Listen();
}

FakeServer::~FakeServer() {
  for (const auto& connection : m_connections) connection->Drop();
}

bool FakeServer::Listen() {
  // m_port starts at 0, so the first call takes any free port; a call after StopListening asks
  // again for the port recorded here.
  if (!m_listener.listen(QHostAddress::LocalHost, m_port)) return false;
  m_port = m_listener.serverPort();
  return true;
}

void FakeServer::StopListening() {
  m_listener.close();
}

std::uint16_t FakeServer::Port() const {
  return m_port;
}

QString FakeServer::Address() const {
  return QString("127.0.0.1:%1").arg(m_port);
}

void FakeServer::Script(const std::string& requestCC, std::vector<orvane::CommandMessage> replies) {
  m_replies[requestCC] = std::move(replies);
}

FakeServer::Connection* FakeServer::Newest() {
  // Connections are appended as they are accepted, so searching from the back finds the newest
  // one, skipping any that were dropped or closed.
  for (auto it = m_connections.rbegin(); it != m_connections.rend(); ++it) {
    if ((*it)->IsOpen()) return it->get();
  }
  return nullptr;
}

void FakeServer::Send(const orvane::CommandMessage& message) {
  // With no open connection, the message is dropped without notice.
  if (Connection* connection = Newest()) connection->SendMessage(message);
}

void FakeServer::SendFrames(std::string_view frames) {
  if (Connection* connection = Newest()) connection->Send(frames);
}

void FakeServer::DropConnections() {
  for (const auto& connection : m_connections) connection->Drop();
}

std::vector<orvane::CommandMessage> FakeServer::ReceivedWith(const std::string& requestCC) const {
  std::vector<orvane::CommandMessage> found;
  std::copy_if(
      m_received.begin(), m_received.end(), std::back_inserter(found),
      [&](const orvane::CommandMessage& message) { return message.RequestCC == requestCC; });
  return found;
}

std::size_t FakeServer::CountOf(const std::string& requestCC) const {
  return ReceivedWith(requestCC).size();
}

int FakeServer::OpenConnections() const {
  return static_cast<int>(
      std::count_if(m_connections.begin(), m_connections.end(),
                    [](const auto& connection) { return connection->IsOpen(); }));
}

void FakeServer::OnNewConnection() {
  // One signal can stand for several pending sockets, so they are all taken in turn.
  while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
    // This count keeps connections that closed later, whereas OpenConnections counts only the open
    // ones.
    ++m_accepted;
    m_connections.push_back(std::make_unique<Connection>(*this, socket));
  }
}

void FakeServer::OnMessage(Connection& connection, const orvane::CommandMessage& message) {
  // The message is recorded before any reply is sent, and it is recorded even when no reply is
  // scripted for its code.
  m_received.push_back(message);
  const auto found = m_replies.find(message.RequestCC);
  if (found == m_replies.end()) return;
  for (const orvane::CommandMessage& reply : found->second) connection.SendMessage(reply);
}

}  // namespace orvane::support
