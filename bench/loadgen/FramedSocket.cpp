/*
 * Joins an Asio socket to NetData. On the way out, NetData frames each message and hands every
 * frame to Send, with this object as its sink, and WriteWaiting flushes them. On the way in, bytes
 * go to ProcessIncoming, which reports finished messages and data progress through the two
 * callbacks set in the constructor. Each pending read or write holds a shared pointer, so the
 * object lives until a read fails or reading stops after Close.
 */
#include "FramedSocket.h"

#include <asio/write.hpp>

namespace orvane::loadgen {

FramedSocket::FramedSocket(asio::ip::tcp::socket socket, std::string keyCode)
    : m_socket(std::move(socket)), m_netData(keyCode) {
  // Both real peers send each frame at once rather than wait for the previous one's ACK.
  std::error_code ignored;
  m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  m_netData.SetNetObj(this);
  m_netData.DataComplete = [this, keyCode = std::move(keyCode)](const CommandMessage& message) {
    // Our own outgoing messages are reported too, once their last frame is out.
    if (!message.pID.starts_with(keyCode) && m_onMessage) m_onMessage(message);
  };
  m_netData.DataStatus = [this](const DataPacket& packet, std::int32_t, std::int32_t) {
    // Progress is reported for each frame of a packet, so only the first frame of a new packet id
    // fires m_onDataStarted.
    if (packet.PacketID() == m_startedPacket) return;
    m_startedPacket = packet.PacketID();
    if (m_onDataStarted) m_onDataStarted();
  };
}

void FramedSocket::Start(MessageHandler onMessage, CloseHandler onClose) {
  m_onMessage = std::move(onMessage);
  m_onClose = std::move(onClose);
  ReadMore();
}

void FramedSocket::SendMessage(std::string_view code, std::string_view param,
                               std::string_view data) {
  if (m_closed) return;
  m_netData.SendData(code, param, data);
  // The frames of a message are written back to back, as the client's socket does.
  while (m_netData.HasOutgoing()) m_netData.SendNextChunk("");
  WriteWaiting();
}

void FramedSocket::Send(std::string_view frame) {
  // Only queues the frame; SendMessage flushes once all of a message's frames are queued.
  m_waiting += frame;
}

void FramedSocket::Close() {
  if (m_closed) return;
  m_closed = true;
  std::error_code ignored;
  m_socket.close(ignored);
  if (m_onClose) m_onClose();
}

void FramedSocket::ReadMore() {
  m_socket.async_read_some(
      asio::buffer(m_readBuffer),
      [self = shared_from_this()](std::error_code error, std::size_t count) {
        if (error) {
          self->Close();
          return;
        }
        self->m_netData.ProcessIncoming(std::string_view(self->m_readBuffer.data(), count));
        // Reading stops once closed, which lets the last shared pointer go.
        if (!self->m_closed) self->ReadMore();
      });
}

void FramedSocket::WriteWaiting() {
  // At most one async_write is in flight. Frames queued meanwhile wait in m_waiting and go out
  // together when it completes.
  if (!m_writing.empty() || m_waiting.empty() || m_closed) return;
  m_writing.swap(m_waiting);
  asio::async_write(m_socket, asio::buffer(m_writing),
                    [self = shared_from_this()](std::error_code error, std::size_t) {
                      self->m_writing.clear();
                      if (error) {
                        self->Close();
                        return;
                      }
                      self->WriteWaiting();
                    });
}

}  // namespace orvane::loadgen
