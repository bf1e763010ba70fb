#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <asio/ip/tcp.hpp>

#include "core/transport/NetData.h"

namespace orvane::loadgen {

/// One end of a connection speaking the packet framing through the core's NetData: it sends
/// command messages, each framed whole and written with whatever else is waiting, and reports
/// every complete incoming message. Both the simulated takers and the bare echo server use it,
/// so the two measured servers see the same bytes.
class FramedSocket : public PacketSink, public std::enable_shared_from_this<FramedSocket> {
 public:
  using MessageHandler = std::function<void(const CommandMessage& message)>;
  using CloseHandler = std::function<void()>;

  FramedSocket(asio::ip::tcp::socket socket, std::string keyCode);

  /// Starts reading; `onMessage` gets each complete incoming message, `onClose` the end.
  void Start(MessageHandler onMessage, CloseHandler onClose);
  /// `started` runs when the first data frame of an incoming message that has more to come
  /// arrives: how soon a large reply starts to flow.
  void OnDataStarted(std::function<void()> started) { m_onDataStarted = std::move(started); }
  /// Frames one command message and writes it after what is already waiting.
  void SendMessage(std::string_view code, std::string_view param = {}, std::string_view data = {});
  void Close();
  bool IsOpen() const { return m_socket.is_open(); }

  void Send(std::string_view frame) override;

 private:
  void ReadMore();
  void WriteWaiting();

  asio::ip::tcp::socket m_socket;
  NetData m_netData;
  MessageHandler m_onMessage;
  CloseHandler m_onClose;
  std::function<void()> m_onDataStarted;
  std::string m_startedPacket;
  std::string m_waiting;                  // framed and not yet handed to the socket
  std::string m_writing;                  // handed to the socket, not yet written
  std::array<char, 4096> m_readBuffer{};  // the server's own starting size
  bool m_closed = false;
};

}  // namespace orvane::loadgen
