#pragma once

#include <QObject>
#include <QSslError>
#include <QSslSocket>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "client/platform/FrameWriteTracker.h"
#include "core/transport/CommandMessage.h"
#include "core/transport/NetData.h"
#include "core/transport/PacketSink.h"

namespace orvane::client {

/// How the link protects its connection: plain TCP, or TLS that trusts the system's certificate
/// authorities and those in `caFile` (PEM), when one is named. Over TLS the server's certificate
/// and host name are always verified.
struct LinkSecurity {
  bool useTls = false;
  QString caFile;
};

/// The client's one connection: a TCP socket, optionally with TLS, and the packet transport on
/// it.
///
/// Every read is fed to the transport, and one send-complete reaches it per frame written.
/// What the transport and the socket report (completed messages, progress, the peer closing,
/// errors) is handed on to the owner through queued calls, one per event, in the order it
/// happened. So a message box opened while one message is handled sees the next messages
/// delivered inside it, and a close that follows a message is handled after that message.
class SocketLink : public QObject, public orvane::PacketSink {
  Q_OBJECT

 public:
  enum class State { Closed, Connecting, Connected };

  /// keyCode is the prefix of the packet identifiers this side creates.
  explicit SocketLink(std::string keyCode = "c", QObject* parent = nullptr);
  ~SocketLink() override;

  orvane::NetData& NetDat() { return m_netData; }
  const orvane::NetData& NetDat() const { return m_netData; }

  /// Starts connecting, dropping any connection there is; LinkState tells when it is done. Over
  /// TLS the link counts as connected once the handshake is through.
  void ConnectTo(const QString& host, std::uint16_t port, const LinkSecurity& security = {});
  /// Closes the connection at once. Closing it ourselves is not reported as the peer closing.
  void Close();
  State LinkState() const;
  bool IsConnected() const { return LinkState() == State::Connected; }
  /// Whether every message handed to the transport has been written to the socket whole.
  bool AllWritten() const;

  /// One frame from the transport; frames while not connected are lost.
  void Send(std::string_view frame) override;

  /// A command message is complete: an incoming one, or an own one that has gone out.
  std::function<void(const orvane::CommandMessage& message)> MessageComplete;
  /// Part of an incoming message has arrived.
  std::function<void(const std::string& requestCC, std::int32_t bytesReceived,
                     std::int32_t bytesTotal)>
      MessageStatus;
  /// The server closed the connection.
  std::function<void()> PeerClosed;
  /// The connection failed or could not be made.
  std::function<void()> SocketError;
  /// The server sent a message larger than this client accepts (NetData::kClientMaxDataSize),
  /// or more unfinished messages than it keeps; the message was dropped. `refused` carries its
  /// command code and parameter; the reason is for the user to read.
  std::function<void(const orvane::CommandMessage& refused, const std::string& reason)>
      MessageRefused;
  /// The server let a line holding a frame marker through inside a message, which was lost;
  /// `lost` carries what is known of it.
  std::function<void(const orvane::CommandMessage& lost, const std::string& reason)> MessageLost;
  /// A message was not sent: its parameter holds a frame marker, and the server does not read
  /// the escaped form.
  std::function<void(const orvane::CommandMessage& unsent, const std::string& reason)>
      MessageUnsent;
  /// No TLS connection was made because the server's certificate is not trusted, or the trust
  /// asked for cannot be set up; the reason is for the user to read. Comes instead of
  /// SocketError.
  std::function<void(const std::string& reason)> CertificateRefused;

 private:
  enum class EventKind { Message, Status, Refused, Lost, Unsent, Closed, Error, Untrusted };
  struct Event {
    EventKind kind;
    orvane::CommandMessage message;
    std::int32_t bytesReceived = 0;
    std::int32_t bytesTotal = 0;
    unsigned generation = 0;
    std::string reason = {};  // of a refusal, for the user to read
  };

  void OnReadyRead();
  void OnBytesWritten(qint64 bytes);
  void OnDisconnected();
  void OnErrorOccurred(QAbstractSocket::SocketError error);
  /// Sets up TLS for the next connection; false, with the user told why, when it cannot be.
  bool PrepareTls(const LinkSecurity& security);
  void ReportUntrusted(const std::string& reason);
  void Enqueue(Event event);
  void DeliverNext();
  void DropConnectionState();

  QSslSocket m_socket;
  orvane::NetData m_netData;
  FrameWriteTracker m_written;
  std::deque<Event> m_pending;
  // Counts connection attempts, so a close or error that was still queued when a new attempt
  // started is not taken for the new connection's.
  unsigned m_generation = 0;
  // Connected and not closed by us: only then is a disconnect the peer's doing.
  bool m_open = false;
  bool m_useTls = false;
  // What the TLS handshake found wrong with the server's certificate, for the user.
  std::string m_certificateProblems;
};

}  // namespace orvane::client
