#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/write.hpp>

#include "core/transport/Commands.h"
#include "core/transport/NetData.h"

namespace orvane::server::testing {

/// A client over loopback that speaks through the core's NetData, as the real client does,
/// over plain TCP or over TLS. Reads wait at most `kPatience` so a missing reply fails the test
/// instead of hanging it.
class TestClient : public PacketSink {
 public:
  static constexpr std::chrono::seconds kPatience{15};

  explicit TestClient(unsigned short port) : m_socket(m_io) {
    m_socket.connect({asio::ip::make_address("127.0.0.1"), port});
    SetUpNetData();
  }

  /// Connects over TLS, trusting what `tls` trusts; a failed handshake shows in
  /// HandshakeError, and the client then counts as closed.
  TestClient(unsigned short port, asio::ssl::context& tls) : m_socket(m_io) {
    m_socket.connect({asio::ip::make_address("127.0.0.1"), port});
    m_tls.emplace(std::move(m_socket), tls);
    m_tls->set_verify_mode(asio::ssl::verify_peer);
    m_tls->handshake(asio::ssl::stream_base::client, m_handshakeError);
    m_closed = static_cast<bool>(m_handshakeError);
    SetUpNetData();
  }

  const std::error_code& HandshakeError() const { return m_handshakeError; }

  /// The amount received so far after each data frame of a message that was not yet complete,
  /// for every message in arrival order: a long reply shows its frames as steps.
  const std::vector<std::int32_t>& Partial() const { return m_partial; }

  /// Sends a command message; every frame is written before this returns.
  void Post(std::string_view code, std::string_view param = {}, std::string_view data = {}) {
    m_netData.SendData(code, param, data);
    FlushFrames();
  }

  /// Sends several command messages (code, parameter, data) in one write, as they leave a
  /// client that sends them one right after the other.
  void PostTogether(const std::vector<std::array<std::string_view, 3>>& messages) {
    for (const auto& message : messages) m_netData.SendData(message[0], message[1], message[2]);
    std::string bytes;
    while (!m_pendingFrames.empty()) {
      bytes += m_pendingFrames.front();
      m_pendingFrames.pop_front();
      m_netData.SendNextChunk("");
    }
    WriteRaw(bytes);
  }

  /// Reads parameters in the escaped form, as the client says to a server that reads them too.
  void DeclareParameterEscapes() {
    Post(kParameterEscapesCommand);
    m_netData.SetPeerReadsEscapes(true);
  }

  /// Keeps every byte read from now on, for Wire.
  void KeepWire() { m_keepWire = true; }
  const std::string& Wire() const { return m_wire; }

  /// Writes raw bytes, bypassing the framing.
  void WriteRaw(std::string_view bytes) {
    std::error_code ignored;
    OnStream([&](auto& stream) { asio::write(stream, asio::buffer(bytes), ignored); });
  }

  /// The next message from the server; nothing when the connection closes or nothing comes.
  std::optional<CommandMessage> Next() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (m_received.empty()) {
      if (m_closed || !ReadOnce(deadline)) return std::nullopt;
    }
    CommandMessage message = std::move(m_received.front());
    m_received.pop_front();
    return message;
  }

  /// The next message as "code [parameter] data" (without " data" when it has none), to
  /// compare and to read in a failure;
  /// "(nothing)" when none comes.
  std::string NextLine() {
    const std::optional<CommandMessage> message = Next();
    return message ? Line(*message) : "(nothing)";
  }

  /// Every message that came before the answer to a test list asked for now, as NextLine gives
  /// them. The server handles a client's requests in order, so once this returns, whatever his
  /// earlier requests set off for other clients has been sent to them too. The answer carries
  /// data (every user of the harness may take a test), so it completes after every message sent
  /// before it; a message without data completes at its first frame and could overtake them.
  std::vector<std::string> Pending() {
    Post("TestList");
    std::vector<std::string> lines;
    while (std::optional<CommandMessage> message = Next()) {
      if (message->RequestCC == "Status->TestListAuth") return lines;
      lines.push_back(Line(*message));
    }
    lines.emplace_back("(no answer to the test list)");
    return lines;
  }

  /// Reads until at least this many data frames of unfinished messages have arrived; false
  /// when the connection closes or nothing comes.
  bool WaitForFrames(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (m_partial.size() < count) {
      if (m_closed || !ReadOnce(deadline)) return false;
    }
    return true;
  }

  /// Sends a request and returns the reply.
  CommandMessage Request(std::string_view code, std::string_view param = {},
                         std::string_view data = {}) {
    Post(code, param, data);
    return Next().value_or(CommandMessage{"(no reply)", "", "", ""});
  }

  /// Waits until the server closes the connection; false when it stays open with nothing sent.
  bool WaitForClose() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!m_closed) {
      if (!ReadOnce(deadline)) break;
    }
    return m_closed;
  }

  void Send(std::string_view frame) override { m_pendingFrames.emplace_back(frame); }

 private:
  void SetUpNetData() {
    m_netData.SetNetObj(this);
    m_netData.DataComplete = [this](const CommandMessage& message) {
      if (!message.pID.starts_with("c")) m_received.push_back(message);
    };
    m_netData.DataStatus = [this](const DataPacket&, std::int32_t received, std::int32_t) {
      m_partial.push_back(received);
    };
  }

  // Frames are written after NetData returns, and each written frame is reported back, the
  // way the client's socket does it.
  void FlushFrames() {
    while (!m_pendingFrames.empty()) {
      std::string frame = std::move(m_pendingFrames.front());
      m_pendingFrames.pop_front();
      WriteRaw(frame);
      m_netData.SendNextChunk("");
    }
  }

  static std::string Line(const CommandMessage& message) {
    const std::string line = message.RequestCC + " [" + message.RequestParam + "]";
    return message.RequestData.empty() ? line : line + " " + message.RequestData;
  }

  // Runs the action on the TLS stream when there is one, else on the plain socket.
  template <typename Action>
  void OnStream(Action action) {
    if (m_tls) {
      action(*m_tls);
    } else {
      action(m_socket);
    }
  }

  bool ReadOnce(std::chrono::steady_clock::time_point deadline) {
    bool done = false;
    std::error_code readError;
    std::size_t length = 0;
    OnStream([&](auto& stream) {
      stream.async_read_some(asio::buffer(m_buffer),
                             [&](const std::error_code& error, std::size_t count) {
                               done = true;
                               readError = error;
                               length = count;
                             });
    });
    m_io.restart();
    m_io.run_until(deadline);
    if (!done) {
      (m_tls ? m_tls->next_layer() : m_socket).cancel();
      m_io.restart();
      m_io.run();
      return false;
    }
    if (readError) {
      m_closed = true;
      return false;
    }
    if (m_keepWire) m_wire.append(m_buffer, length);
    m_netData.ProcessIncoming(std::string_view(m_buffer, length));
    return true;
  }

  asio::io_context m_io;
  asio::ip::tcp::socket m_socket;
  // Set on a TLS client, which holds the socket inside it.
  std::optional<asio::ssl::stream<asio::ip::tcp::socket>> m_tls;
  std::error_code m_handshakeError;
  NetData m_netData{"c"};
  std::deque<std::string> m_pendingFrames;
  std::deque<CommandMessage> m_received;
  std::vector<std::int32_t> m_partial;
  char m_buffer[16384];
  bool m_closed = false;
  bool m_keepWire = false;
  std::string m_wire;
};

}  // namespace orvane::server::testing
