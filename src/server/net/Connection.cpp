#include "server/net/Connection.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include <asio/post.hpp>

#include "core/transport/Commands.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/util/Log.h"

namespace orvane::server {
namespace {

/// The number a client's packet identifier ends with ("c12" is 12); none when it has no digits
/// there, and such a packet is handled as it completes.
std::optional<std::uint64_t> PacketSequence(std::string_view pID) {
  std::size_t start = pID.size();
  while (start > 0 && pID[start - 1] >= '0' && pID[start - 1] <= '9') --start;
  const std::string_view digits = pID.substr(start);
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

Connection::Connection(std::unique_ptr<ClientStream> stream, ServerContext& context,
                       const Dispatcher& dispatcher, UnauthenticatedClients& unauthenticated,
                       std::function<void(Connection*)> onClosed)
    : m_stream(std::move(stream)),
      m_context(context),
      m_dispatcher(dispatcher),
      m_onClosed(std::move(onClosed)),
      m_peer(m_stream->RemoteEndpoint()),
      m_idleTimer(m_stream->Executor()),
      m_signInTimer(m_stream->Executor()),
      m_messageTimer(m_stream->Executor()),
      m_unauthenticated(unauthenticated) {
  m_peerText = m_peer.port() == 0
                   ? "unknown peer"
                   : m_peer.address().to_string() + ":" + std::to_string(m_peer.port());
  m_netData.SetNetObj(this);
  m_netData.SetMaxDataSize(context.config.maxClientMessage);
  m_netData.DataComplete = [this](const CommandMessage& message) {
    // Our own messages are reported once their last frame is out; only the client's are
    // requests.
    if (message.pID.starts_with(m_netData.KeyCode())) return;
    m_heardFrom = true;
    m_sentWhole = true;
    if (message.RequestCC == kParameterEscapesCommand) {
      // Said to the transport, not a request: nothing answers it.
      m_netData.SetPeerReadsEscapes(true);
      return;
    }
    if (message.RequestCC == kInitCommand && !m_greeted) {
      m_greeted = true;
      ArmSignInDeadline();
    }
    m_inbox.push_back(message);
  };
  m_netData.MessageRefused = [this](const CommandMessage&, const std::string& reason) {
    Drop(reason);
  };
  m_netData.FrameBroken = [this](const CommandMessage&, const std::string& reason) {
    // The lost message may be one the client waits for, and the requests it sent after it
    // would run out of order: it is sent to connect afresh, with the reason in the log.
    Drop(reason);
  };
  m_netData.SendRefused = [this](const CommandMessage& unsent, const std::string&) {
    Log::Warn(
        "{}: a \"{}\" was not sent: its parameter holds a frame marker, and the client "
        "does not read the escaped form",
        m_peerText, unsent.RequestCC);
  };
  m_unauthenticated.Add(m_peer.address(), this);
  m_countedUnauthenticated = true;
  m_unauthenticatedSince = std::chrono::steady_clock::now();
  const ConnectionLimits& limits = context.config.connection;
  m_netData.SetIncomingBudget(limits.unfinishedMessagesBeforeLogin,
                              limits.unfinishedBytesBeforeLogin);
}

void Connection::Start() {
  ArmIdleTimer();
  ArmSignInDeadline();
  m_stream->AsyncStart(
      [self = shared_from_this()](const std::error_code& error) { self->OnStarted(error); });
}

void Connection::OnStarted(const std::error_code& error) {
  if (m_closed) return;
  if (error) {
    // Someone speaking plain TCP to a TLS port, or a certificate the client refused.
    Log::Info("{}: the connection could not be set up: {}", m_peerText, error.message());
    Close();
    return;
  }
  m_started = true;
  // Whatever was sent meanwhile waited for the stream.
  WriteQueued();
  ReadNext();
}

void Connection::Reply(std::string_view requestCC, std::string_view requestParam,
                       std::string_view requestData) {
  if (m_closed) return;
  m_netData.SendData(requestCC, requestParam, requestData);
}

void Connection::Hold() {
  ++m_holds;
  // The client waits for this answer, so its silence meanwhile is not idleness: a sign-in
  // queued behind a burst of password checks must not be closed for it.
  m_idleTimer.cancel();
}

void Connection::Resume() {
  if (m_holds > 0) --m_holds;
  if (m_holds > 0) return;
  if (!m_closed) ArmIdleTimer();
  DispatchInbox();
}

void Connection::CloseAfterSending() {
  m_closeWhenDrained = true;
  if (Drained()) Close();
}

void Connection::Close() {
  if (m_closed) return;
  m_closed = true;
  m_stream->Close();
  m_idleTimer.cancel();
  m_signInTimer.cancel();
  m_messageTimer.cancel();
  if (std::exchange(m_countedUnauthenticated, false))
    m_unauthenticated.Remove(m_peer.address(), this);
  m_inbox.clear();
  m_netData.ResetConnection();
  Log::Debug("{}: connection closed", m_peerText);
  // The write queue stays as it is: a write in flight still refers to its frame.
  if (m_onClosed) m_onClosed(this);
}

void Connection::MakeRoom() {
  if (m_closed || m_dropping) return;
  // It is no longer read or answered; the close waits, so that a machine that reopens whatever
  // is closed does not do so without pause.
  m_dropping = true;
  if (Connection* surplus = m_unauthenticated.SetAside(m_peer.address(), this)) surplus->Close();
  m_signInTimer.expires_after(kSetAsideFor);
  m_signInTimer.async_wait([weak = weak_from_this()](const std::error_code& error) {
    if (error) return;
    if (auto self = weak.lock()) self->Close();
  });
}

void Connection::Drop(std::string_view reason) {
  if (m_closed || m_dropping) return;
  Log::Warn("{}: {}; closing", m_peerText, reason);
  m_dropping = true;
  asio::post(m_stream->Executor(), [self = shared_from_this()] { self->Close(); });
}

void Connection::Send(std::string_view frame) {
  if (m_closed || m_dropping) return;
  m_queuedBytes += frame.size();
  // What NetData still holds of unfinished replies is owed as much as the queued frames are.
  // Before sign-in a client is owed little but greetings and refusals, so the budget is small;
  // the session's own flag counts, since a sign-in's reply is sent as it is set.
  const ConnectionLimits& limits = m_context.config.connection;
  const std::size_t budget =
      m_session.signedIn ? limits.maxUnsentBytes : limits.maxUnsentBytesBeforeLogin;
  if (m_queuedBytes + m_netData.OutgoingBytesOwed() > budget) {
    Drop("the client does not read its replies");
    return;
  }
  m_writeQueue.emplace_back(frame);
  WriteQueued();
}

bool Connection::OwesTooMuch() const {
  // Each reply not yet written whole is a frame queued or a message NetData still frames; a
  // picture on its way is one of each, so the client can still cancel it.
  return m_writeQueue.size() + m_netData.OutgoingCount() > kMostRepliesOwed;
}

void Connection::ReadNext() {
  if (!m_started || m_reading || m_closed || m_dropping) return;
  // A client that does not read what it is owed is not read either: its requests wait in the
  // socket, not in memory here, and reading goes on as its replies drain (OnWritten).
  if (OwesTooMuch()) return;
  m_reading = true;
  m_stream->AsyncReadSome(
      asio::buffer(m_readBuffer),
      [self = shared_from_this()](const std::error_code& error, std::size_t length) {
        self->OnRead(error, length);
      });
}

void Connection::OnRead(const std::error_code& error, std::size_t length) {
  m_reading = false;
  // A connection on its way out reads nothing more, not even what a read in flight brought.
  if (m_closed || m_dropping) return;
  if (error) {
    Close();
    return;
  }
  m_netData.ProcessIncoming(std::string_view(m_readBuffer.data(), length));
  // Only whole messages show the client is there: a byte now and then keeps nothing open.
  if (std::exchange(m_heardFrom, false)) ArmIdleTimer();
  WatchUnfinishedIncoming();
  FitReadBuffer(length);
  DispatchInbox();
}

void Connection::FitReadBuffer(std::size_t lastRead) {
  // A full read means more is waiting, as when a large message arrives; once nothing is
  // unfinished the large buffer goes, so an idle connection holds only the small one. Before
  // sign-in nothing large is sent, and each read's requests stay few.
  const bool unfinished = !m_watchedMessage.empty();
  if (m_signedIn && lastRead == m_readBuffer.size() && m_readBuffer.size() < kLargeReadBuffer) {
    m_readBuffer.assign(kLargeReadBuffer, '\0');
  } else if (!unfinished && lastRead < kSmallReadBuffer && m_readBuffer.size() > kSmallReadBuffer) {
    std::vector<char>(kSmallReadBuffer).swap(m_readBuffer);
  }
}

void Connection::WatchUnfinishedIncoming() {
  const auto& unfinished = m_netData.Unfinished();
  const std::shared_ptr<DataPacket> oldest = unfinished.empty() ? nullptr : unfinished.front();
  if (!oldest) {
    if (!m_watchedMessage.empty()) m_messageTimer.cancel();
    m_watchedMessage.clear();
    return;
  }
  if (oldest->PacketID() == m_watchedMessage) return;
  m_watchedMessage = oldest->PacketID();
  const std::chrono::seconds timeout = m_context.config.connection.messageTimeout;
  if (timeout.count() == 0) return;
  // A correct client sends the data right after the headers. Dropping the message instead
  // would let the requests behind it run out of the order they were sent, and leave the client
  // waiting for an answer that never comes; closing sends it to connect afresh.
  m_messageTimer.expires_after(timeout);
  OnDeadline(m_messageTimer, "a message stayed unfinished for too long");
}

void Connection::ArmSignInDeadline() {
  // Once on its way out, the timer closes it (Drop, MakeRoom).
  if (m_dropping) return;
  if (m_signedIn) {
    m_signInTimer.cancel();
    return;
  }
  const ConnectionLimits& limits = m_context.config.connection;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (limits.loginTimeout.count() != 0) deadline = m_unauthenticatedSince + limits.loginTimeout;
  if (!m_greeted && limits.initTimeout.count() != 0) {
    const auto greeting = m_unauthenticatedSince + limits.initTimeout;
    if (!deadline || greeting < *deadline) deadline = greeting;
  }
  if (!deadline) {
    m_signInTimer.cancel();
    return;
  }
  m_signInTimer.expires_at(*deadline);
  OnDeadline(m_signInTimer, m_greeted ? "no sign-in in time" : "no greeting in time");
}

void Connection::OnDeadline(asio::steady_timer& timer, std::string reason) {
  // Re-arming a timer cancels the wait before it, so a wait that ends without an error is the
  // deadline now in force.
  timer.async_wait(
      [weak = weak_from_this(), reason = std::move(reason)](const std::error_code& error) {
        if (error) return;
        if (auto self = weak.lock()) self->Drop(reason);
      });
}

void Connection::NoticeSignIn() {
  if (m_session.signedIn == m_signedIn || m_closed) return;
  m_signedIn = m_session.signedIn;
  const ConnectionLimits& limits = m_context.config.connection;
  if (m_signedIn) {
    m_netData.SetIncomingBudget(limits.unfinishedMessages, limits.unfinishedBytes);
    if (std::exchange(m_countedUnauthenticated, false))
      m_unauthenticated.Remove(m_peer.address(), this);
  } else {
    m_netData.SetIncomingBudget(limits.unfinishedMessagesBeforeLogin,
                                limits.unfinishedBytesBeforeLogin);
    if (!std::exchange(m_countedUnauthenticated, true)) {
      m_unauthenticated.Add(m_peer.address(), this);
    }
    m_unauthenticatedSince = std::chrono::steady_clock::now();
  }
  ArmSignInDeadline();
}

std::optional<std::size_t> Connection::NextInSendingOrder() const {
  // A message without data is whole at its first frame, so it completes before a message
  // sent earlier whose data is still coming. The client numbers its packets as it sends them;
  // requests are handled in that order, so a session save or a withdrawal never overtakes the
  // progress report or score sent before it.
  std::optional<std::size_t> lowest;
  for (std::size_t index = 0; index < m_inbox.size(); ++index) {
    if (!lowest || PacketSequence(m_inbox[index].pID) < PacketSequence(m_inbox[*lowest].pID)) {
      lowest = index;
    }
  }
  if (!lowest) return std::nullopt;
  const std::optional<std::uint64_t> sequence = PacketSequence(m_inbox[*lowest].pID);
  if (!sequence) return lowest;
  for (const auto& packet : m_netData.Unfinished()) {
    const std::optional<std::uint64_t> unfinished = PacketSequence(packet->PacketID());
    if (unfinished && *unfinished < *sequence) return std::nullopt;
  }
  return lowest;
}

void Connection::DispatchInbox() {
  // The replies to all the requests handled now go out together, after the last of them.
  const bool wasGathering = std::exchange(m_gatheringReplies, true);
  NoticeSignIn();
  while (m_holds == 0 && !m_closed && !m_dropping) {
    const std::optional<std::size_t> next = NextInSendingOrder();
    if (!next) break;
    Request request(shared_from_this(), std::move(m_inbox[*next]));
    m_inbox.erase(m_inbox.begin() + static_cast<std::ptrdiff_t>(*next));
    m_dispatcher.Dispatch(request);
    NoticeSignIn();
  }
  m_gatheringReplies = wasGathering;
  WriteQueued();
  if (m_inbox.size() > m_context.config.connection.maxWaitingRequests) {
    Drop("too many requests are waiting");
    return;
  }
  if (m_holds == 0 && !m_closeWhenDrained) ReadNext();
}

void Connection::WriteQueued() {
  // Past this many buffers the kernel's gathered write takes no more in one call.
  constexpr std::size_t kMostFramesPerWrite = 64;
  if (!m_started || m_closed || m_writing || m_gatheringReplies || m_writeQueue.empty()) return;
  const std::size_t count = std::min(m_writeQueue.size(), kMostFramesPerWrite);
  m_writeBuffers.clear();
  for (std::size_t index = 0; index < count; ++index) {
    m_writeBuffers.push_back(asio::buffer(m_writeQueue[index]));
  }
  m_writing = true;
  m_framesInFlight = count;
  m_stream->AsyncWrite(m_writeBuffers,
                       [self = shared_from_this()](const std::error_code& error, std::size_t) {
                         self->OnWritten(error);
                       });
}

void Connection::OnWritten(const std::error_code& error) {
  m_writing = false;
  if (m_closed) return;
  if (error) {
    Close();
    return;
  }
  const std::size_t written = std::exchange(m_framesInFlight, 0);
  for (std::size_t frame = 0; frame < written; ++frame) {
    m_queuedBytes -= m_writeQueue.front().size();
    m_writeQueue.pop_front();
  }
  // After a burst the list of buffers goes, so an idle connection holds room for a few only.
  constexpr std::size_t kBuffersKept = 4;
  if (m_writeBuffers.capacity() > kBuffersKept)
    std::vector<asio::const_buffer>().swap(m_writeBuffers);
  // Exactly one send-complete per frame written: this is what paces the data frames. The
  // frames they bring go out together.
  const bool wasGathering = std::exchange(m_gatheringReplies, true);
  for (std::size_t frame = 0; frame < written && !m_closed; ++frame) m_netData.SendNextChunk("");
  m_gatheringReplies = wasGathering;
  if (m_closed) return;
  WriteQueued();
  if (m_closeWhenDrained && Drained()) {
    Close();
    return;
  }
  if (m_holds == 0 && !m_closeWhenDrained) ReadNext();
}

bool Connection::Drained() const {
  return !m_writing && m_writeQueue.empty() && !m_netData.HasOutgoing();
}

void Connection::ArmIdleTimer() {
  if (m_context.config.idleTimeout.count() == 0) return;
  m_idleTimer.expires_after(m_context.config.idleTimeout);
  m_idleTimer.async_wait([weak = weak_from_this()](const std::error_code& error) {
    if (error) return;
    if (auto self = weak.lock()) {
      Log::Info("{}: nothing heard for too long; closing", self->m_peerText);
      self->Close();
    }
  });
}

}  // namespace orvane::server
