#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/steady_timer.hpp>

#include "core/transport/CommandMessage.h"
#include "core/transport/NetData.h"
#include "core/transport/PacketSink.h"
#include "server/net/ClientStream.h"
#include "server/net/UnauthenticatedClients.h"
#include "server/service/clients/ClientChannel.h"
#include "server/service/clients/SessionState.h"

namespace orvane::server {

class Dispatcher;
struct ServerContext;

/// One client stream with its own NetData (prefix "s"). Frames go out through a write queue,
/// one gathered write at a time of all the frames ready then, and each frame written moves
/// NetData on by one data frame, so large data goes out a frame at a time. The replies to the
/// requests of one read wait until all of them are handled, and then go out in one write.
/// Incoming messages are dispatched strictly in order: a handler that waits for the hashing pool
/// or the store holds the rest until it resumes, and reading pauses meanwhile. Messages are
/// handled in the order the client sent them, not the order their data completed. Each is handed
/// to the dispatcher as a Request over this connection's ClientChannel side. Everything runs on
/// the io thread.
///
/// What one client may cost is bounded by the connection limits of the settings: replies owed
/// to it, requests waiting, unfinished incoming data (less before sign-in), and the time it
/// takes to greet, to sign in and to finish a message it started. Past any of them the
/// connection is closed; only completed messages count as hearing from the client. While idle,
/// a connection holds a small read buffer, grown only while reads come in full after sign-in.
/// A client that owes more than a few replies is not read until they drain, so what the server
/// holds for it follows what it reads, not what it sends.
class Connection : public std::enable_shared_from_this<Connection>,
                   public PacketSink,
                   public ClientChannel {
 public:
  /// The read buffer of an idle connection, and the most it grows to while data pours in.
  static constexpr std::size_t kSmallReadBuffer = 4 * 1024;
  static constexpr std::size_t kLargeReadBuffer = 64 * 1024;
  /// Past this many replies not yet written, the client is not read until they drain.
  static constexpr std::size_t kMostRepliesOwed = 8;
  /// How long a connection that made room stays open before it closes.
  static constexpr std::chrono::seconds kSetAsideFor{5};

  /// The connection counts itself in `unauthenticated` until it signs in, and again after it
  /// signs out; the counter must outlive it.
  Connection(std::unique_ptr<ClientStream> stream, ServerContext& context,
             const Dispatcher& dispatcher, UnauthenticatedClients& unauthenticated,
             std::function<void(Connection*)> onClosed);

  /// Starts the stream (a TLS handshake, which counts against the time to greet), then reads.
  void Start();

  void Reply(std::string_view requestCC, std::string_view requestParam,
             std::string_view requestData) override;
  bool CancelReply(std::string_view requestCC) override {
    return m_netData.CancelRequest(requestCC);
  }
  /// Stops dispatching (and reading) until every Hold has had its Resume; for handlers that
  /// wait for the hashing pool or the store.
  void Hold() override;
  void Resume() override;
  void CloseAfterSending() override;
  /// Closes at once; safe to call more than once.
  void Close();
  /// Makes room among its address's connections not signed in: nothing more is read, and the
  /// connection closes a few seconds later (kSetAsideFor).
  void MakeRoom();
  bool IsClosed() const override { return m_closed; }

  SessionState& Session() override { return m_session; }
  const SessionState& Session() const override { return m_session; }
  asio::ip::address PeerAddress() const override { return m_peer.address(); }
  const std::string& PeerText() const override { return m_peerText; }

  void Send(std::string_view frame) override;

  /// Whether the client has sent any message whole on this connection.
  bool SentWhole() const { return m_sentWhole; }

 private:
  void OnStarted(const std::error_code& error);
  void ReadNext();
  void OnRead(const std::error_code& error, std::size_t length);
  /// Starts a write of the frames queued, unless one is in flight or replies are being gathered.
  void WriteQueued();
  void OnWritten(const std::error_code& error);
  void DispatchInbox();
  /// The inbox entry to handle next: the one the client sent first, once no message it sent
  /// before that one is still arriving; none while it must wait.
  std::optional<std::size_t> NextInSendingOrder() const;
  void ArmIdleTimer();
  /// Follows sign-in and sign-out: the budget for unfinished data, the count of connections
  /// not signed in, and the deadline to sign in.
  void NoticeSignIn();
  void ArmSignInDeadline();
  /// Starts the deadline of the oldest unfinished incoming message, which every later request
  /// waits behind, when it is one not yet watched.
  void WatchUnfinishedIncoming();
  void FitReadBuffer(std::size_t lastRead);
  /// Closes just after the current handler returns (NetData or a service may be on the stack),
  /// logging why; nothing more is read, dispatched or sent meanwhile.
  void Drop(std::string_view reason);
  void OnDeadline(asio::steady_timer& timer, std::string reason);
  bool Drained() const;
  bool OwesTooMuch() const;

  std::unique_ptr<ClientStream> m_stream;
  ServerContext& m_context;
  const Dispatcher& m_dispatcher;
  std::function<void(Connection*)> m_onClosed;
  asio::ip::tcp::endpoint m_peer;
  std::string m_peerText;
  asio::steady_timer m_idleTimer;
  asio::steady_timer m_signInTimer;
  asio::steady_timer m_messageTimer;
  UnauthenticatedClients& m_unauthenticated;

  NetData m_netData{"s"};
  SessionState m_session;
  std::vector<char> m_readBuffer = std::vector<char>(kSmallReadBuffer);
  std::deque<CommandMessage> m_inbox;
  // A deque keeps the frame being written in place while later frames are appended.
  std::deque<std::string> m_writeQueue;
  std::size_t m_queuedBytes = 0;
  // The frames at the front of the queue that the write in flight carries, and their buffers.
  std::size_t m_framesInFlight = 0;
  std::vector<asio::const_buffer> m_writeBuffers;
  // Reading and writing wait until the stream has started.
  bool m_started = false;
  bool m_reading = false;
  bool m_writing = false;
  bool m_gatheringReplies = false;
  // The holds not yet resumed: while there are any, nothing is dispatched or read.
  std::size_t m_holds = 0;
  bool m_closeWhenDrained = false;
  bool m_dropping = false;
  bool m_closed = false;
  bool m_greeted = false;
  bool m_signedIn = false;
  bool m_countedUnauthenticated = false;
  bool m_heardFrom = false;
  // Whether the client has sent any message whole on this connection.
  bool m_sentWhole = false;
  std::chrono::steady_clock::time_point m_unauthenticatedSince;
  // The identifier of the unfinished message whose deadline runs.
  std::string m_watchedMessage;
};

}  // namespace orvane::server
