#include "client/platform/SocketLink.h"

#include <QMetaObject>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace orvane::client {

SocketLink::SocketLink(std::string keyCode, QObject* parent)
    : QObject(parent), m_socket(this), m_netData(std::move(keyCode)) {
  m_netData.SetNetObj(this);
  m_netData.DataComplete = [this](const orvane::CommandMessage& message) {
    Enqueue(Event{EventKind::Message, message});
  };
  m_netData.DataStatus = [this](const orvane::DataPacket& packet, std::int32_t received,
                                std::int32_t total) {
    Enqueue(Event{EventKind::Status, orvane::CommandMessage{packet.RequestCC(), {}, {}, {}},
                  received, total});
  };
  // A data frame for a packet that is not in the table is dropped by the transport; the
  // session has nothing to add.
  m_netData.DataError = [] {};
  // A message is held whole until it is complete, so its size is bounded rather than trusted.
  m_netData.SetMaxDataSize(orvane::NetData::kClientMaxDataSize);
  m_netData.MessageRefused = [this](const orvane::CommandMessage& refused,
                                    const std::string& reason) {
    Enqueue(Event{EventKind::Refused, refused, 0, 0, 0, reason});
  };
  m_netData.FrameBroken = [this](const orvane::CommandMessage& lost, const std::string& reason) {
    Enqueue(Event{EventKind::Lost, lost, 0, 0, 0, reason});
  };
  m_netData.SendRefused = [this](const orvane::CommandMessage& unsent, const std::string& reason) {
    Enqueue(Event{EventKind::Unsent, unsent, 0, 0, 0, reason});
  };
  connect(&m_socket, &QTcpSocket::connected, this, [this] {
    m_open = true;
    // A reply with data is a headers frame and then data frames; without this each small
    // frame may wait for the server's delayed acknowledgement of the one before.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  });
  connect(&m_socket, &QTcpSocket::readyRead, this, &SocketLink::OnReadyRead);
  connect(&m_socket, &QTcpSocket::bytesWritten, this, &SocketLink::OnBytesWritten);
  connect(&m_socket, &QTcpSocket::disconnected, this, &SocketLink::OnDisconnected);
  connect(&m_socket, &QTcpSocket::errorOccurred, this, &SocketLink::OnErrorOccurred);
  // The errors are not ignored: the handshake fails and the error that follows reports them.
  connect(&m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
    for (const QSslError& error : errors) {
      if (!m_certificateProblems.empty()) m_certificateProblems += " ";
      m_certificateProblems += error.errorString().toStdString() + ".";
    }
  });
}

SocketLink::~SocketLink() {
  m_open = false;
  m_socket.disconnect(this);
  m_socket.abort();
}

void SocketLink::ConnectTo(const QString& host, std::uint16_t port, const LinkSecurity& security) {
  Close();
  ++m_generation;
  m_useTls = security.useTls;
  if (!m_useTls) {
    m_socket.connectToHost(host, port);
  } else if (PrepareTls(security)) {
    // Verifies the certificate against the name the user gave, as typed.
    m_socket.connectToHostEncrypted(host, port);
  }
}

bool SocketLink::PrepareTls(const LinkSecurity& security) {
  m_certificateProblems.clear();
  if (!QSslSocket::supportsSsl()) {
    ReportUntrusted("This computer has no TLS support installed.");
    return false;
  }
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setProtocol(QSsl::TlsV1_2OrLater);
  configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!security.caFile.isEmpty()) {
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(
        security.caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (authorities.isEmpty()) {
      ReportUntrusted("The certificate file " + security.caFile.toStdString() +
                      " cannot be read or holds no PEM certificate.");
      return false;
    }
    configuration.addCaCertificates(authorities);
  }
  m_socket.setSslConfiguration(configuration);
  return true;
}

void SocketLink::ReportUntrusted(const std::string& reason) {
  Enqueue(Event{EventKind::Untrusted, orvane::CommandMessage{}, 0, 0, m_generation, reason});
}

void SocketLink::Close() {
  m_open = false;
  m_socket.abort();
  DropConnectionState();
}

SocketLink::State SocketLink::LinkState() const {
  switch (m_socket.state()) {
    case QAbstractSocket::ConnectedState:
      return m_useTls && !m_socket.isEncrypted() ? State::Connecting : State::Connected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
      return State::Connecting;
    default:
      return State::Closed;
  }
}

void SocketLink::Send(std::string_view frame) {
  if (LinkState() != State::Connected) return;
  const qint64 written = m_socket.write(frame.data(), static_cast<qint64>(frame.size()));
  // A frame the socket refused never completes; the error that follows ends the connection.
  if (written == static_cast<qint64>(frame.size())) m_written.Add(frame.size());
}

void SocketLink::OnReadyRead() {
  const QByteArray bytes = m_socket.readAll();
  m_netData.ProcessIncoming(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool SocketLink::AllWritten() const {
  return !m_netData.HasOutgoing() && m_written.Pending() == 0;
}

void SocketLink::OnBytesWritten(qint64 bytes) {
  // One write of the socket may finish several frames; each gets its own send-complete.
  for (std::size_t completed = m_written.Confirm(bytes); completed > 0; --completed) {
    m_netData.SendNextChunk("");
  }
}

void SocketLink::OnDisconnected() {
  if (!m_open) return;
  m_open = false;
  m_written.Clear();
  Enqueue(Event{EventKind::Closed, {}, 0, 0, m_generation});
}

void SocketLink::OnErrorOccurred(QAbstractSocket::SocketError error) {
  // The peer closing is reported by the disconnect that follows, as a close, not an error.
  if (error == QAbstractSocket::RemoteHostClosedError && m_open) return;
  m_open = false;
  m_written.Clear();
  if (error == QAbstractSocket::SslHandshakeFailedError && !m_certificateProblems.empty()) {
    ReportUntrusted(m_certificateProblems);
    return;
  }
  Enqueue(Event{EventKind::Error, {}, 0, 0, m_generation});
}

void SocketLink::Enqueue(Event event) {
  m_pending.push_back(std::move(event));
  QMetaObject::invokeMethod(this, &SocketLink::DeliverNext, Qt::QueuedConnection);
}

void SocketLink::DeliverNext() {
  if (m_pending.empty()) return;
  Event event = std::move(m_pending.front());
  m_pending.pop_front();
  switch (event.kind) {
    case EventKind::Message:
      if (MessageComplete) MessageComplete(event.message);
      break;
    case EventKind::Status:
      if (MessageStatus)
        MessageStatus(event.message.RequestCC, event.bytesReceived, event.bytesTotal);
      break;
    case EventKind::Refused:
      if (MessageRefused) MessageRefused(event.message, event.reason);
      break;
    case EventKind::Lost:
      if (MessageLost) MessageLost(event.message, event.reason);
      break;
    case EventKind::Unsent:
      if (MessageUnsent) MessageUnsent(event.message, event.reason);
      break;
    case EventKind::Untrusted:
      if (event.generation != m_generation) break;
      DropConnectionState();
      if (CertificateRefused) CertificateRefused(event.reason);
      break;
    case EventKind::Closed:
    case EventKind::Error:
      if (event.generation != m_generation) break;
      // The transport is reset here rather than in the socket's own signal, which may come
      // while the transport is sending.
      DropConnectionState();
      if (event.kind == EventKind::Closed) {
        if (PeerClosed) PeerClosed();
      } else if (SocketError) {
        SocketError();
      }
      break;
  }
}

void SocketLink::DropConnectionState() {
  m_written.Clear();
  m_netData.ResetConnection();
}

}  // namespace orvane::client
