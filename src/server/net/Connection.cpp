#include "server/net/Connection.h"

#include <charconv>
#include <optional>

#include <spdlog/spdlog.h>

#include <asio/post.hpp>
#include <asio/write.hpp>

#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"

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

Connection::Connection(asio::ip::tcp::socket socket, ServerContext& context,
                       const Dispatcher& dispatcher, std::function<void(Connection*)> onClosed)
    : m_socket(std::move(socket)),
      m_context(context),
      m_dispatcher(dispatcher),
      m_onClosed(std::move(onClosed)),
      m_idleTimer(m_socket.get_executor()) {
  std::error_code error;
  m_peer = m_socket.remote_endpoint(error);
  m_peerText =
      error ? "unknown peer" : m_peer.address().to_string() + ":" + std::to_string(m_peer.port());
  m_netData.SetNetObj(this);
  m_netData.SetMaxDataSize(context.config.maxClientMessage);
  m_netData.DataComplete = [this](const CommandMessage& message) {
    // Our own messages are reported once their last frame is out; only the client's are
    // requests.
    if (message.pID.starts_with(m_netData.KeyCode())) return;
    m_inbox.push_back(message);
  };
}

void Connection::Start() {
  ArmIdleTimer();
  ReadNext();
}

void Connection::Reply(std::string_view requestCC, std::string_view requestParam,
                       std::string_view requestData) {
  if (m_closed) return;
  m_netData.SendData(requestCC, requestParam, requestData);
}

void Connection::Hold() {
  m_held = true;
}

void Connection::Resume() {
  m_held = false;
  DispatchInbox();
}

void Connection::CloseAfterSending() {
  m_closeWhenDrained = true;
  if (Drained()) Close();
}

void Connection::Close() {
  if (m_closed) return;
  m_closed = true;
  std::error_code ignored;
  m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_socket.close(ignored);
  m_idleTimer.cancel();
  m_inbox.clear();
  m_netData.ResetConnection();
  spdlog::debug("{}: connection closed", m_peerText);
  // The write queue stays as it is: a write in flight still refers to its frame.
  if (m_onClosed) m_onClosed(this);
}

void Connection::Send(std::string_view frame) {
  if (m_closed || m_dropping) return;
  m_queuedBytes += frame.size();
  if (m_queuedBytes > kMaxQueuedBytes) {
    spdlog::warn("{}: the client does not read its replies; closing", m_peerText);
    // Send runs inside NetData, which must not be reset under its own feet: close just after.
    m_dropping = true;
    asio::post(m_socket.get_executor(), [self = shared_from_this()] { self->Close(); });
    return;
  }
  m_writeQueue.emplace_back(frame);
  if (!m_writing) WriteNext();
}

void Connection::ReadNext() {
  if (m_reading || m_closed) return;
  m_reading = true;
  m_socket.async_read_some(
      asio::buffer(m_readBuffer),
      [self = shared_from_this()](const std::error_code& error, std::size_t length) {
        self->OnRead(error, length);
      });
}

void Connection::OnRead(const std::error_code& error, std::size_t length) {
  m_reading = false;
  if (m_closed) return;
  if (error) {
    Close();
    return;
  }
  ArmIdleTimer();
  m_netData.ProcessIncoming(std::string_view(m_readBuffer.data(), length));
  DispatchInbox();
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
  // The transport's table counts from 1.
  for (std::size_t position = 1; position <= m_netData.Count(); ++position) {
    const std::shared_ptr<DataPacket> packet = m_netData.ItemAt(position);
    if (!packet || packet->packetType() != DataPacket::kIncoming) continue;
    const std::optional<std::uint64_t> unfinished = PacketSequence(packet->PacketID());
    if (unfinished && *unfinished < *sequence) return std::nullopt;
  }
  return lowest;
}

void Connection::DispatchInbox() {
  while (!m_held && !m_closed) {
    const std::optional<std::size_t> next = NextInSendingOrder();
    if (!next) break;
    Request request(shared_from_this(), std::move(m_inbox[*next]));
    m_inbox.erase(m_inbox.begin() + static_cast<std::ptrdiff_t>(*next));
    m_dispatcher.Dispatch(request);
  }
  if (!m_held && !m_closeWhenDrained) ReadNext();
}

void Connection::WriteNext() {
  m_writing = true;
  asio::async_write(m_socket, asio::buffer(m_writeQueue.front()),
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
  m_queuedBytes -= m_writeQueue.front().size();
  m_writeQueue.pop_front();
  // Exactly one send-complete per frame: this is what paces the data frames.
  m_netData.SendNextChunk("");
  if (m_closed) return;
  if (!m_writing && !m_writeQueue.empty()) WriteNext();
  if (m_closeWhenDrained && Drained()) Close();
}

bool Connection::Drained() const {
  if (m_writing || !m_writeQueue.empty()) return false;
  for (std::size_t position = 1; position <= m_netData.Count(); ++position) {
    if (m_netData.ItemAt(position)->packetType() == DataPacket::kOutgoing) return false;
  }
  return true;
}

void Connection::ArmIdleTimer() {
  if (m_context.config.idleTimeout.count() == 0) return;
  m_idleTimer.expires_after(m_context.config.idleTimeout);
  m_idleTimer.async_wait([weak = weak_from_this()](const std::error_code& error) {
    if (error) return;
    if (auto self = weak.lock()) {
      spdlog::info("{}: nothing heard for too long; closing", self->m_peerText);
      self->Close();
    }
  });
}

}  // namespace orvane::server
