/*
 * Accepts loopback connections one after another and wraps each in a FramedSocket that answers
 * each message, except reports, with the fixed echo reply.
 */
#include "EchoServer.h"

#include <memory>

#include "FramedSocket.h"
#include "TakerMessages.h"

namespace orvane::loadgen {

EchoServer::EchoServer(asio::io_context& io)
    : m_acceptor(io, {asio::ip::make_address("127.0.0.1"), 0}) {
  AcceptNext();
}

void EchoServer::AcceptNext() {
  m_acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
    if (!error) {
      auto connection = std::make_shared<FramedSocket>(std::move(socket), "s");
      // The handler holds only a weak pointer, so the socket does not own itself through its own
      // handler; its pending read keeps it alive instead.
      std::weak_ptr<FramedSocket> weak = connection;
      connection->Start(
          [weak](const CommandMessage& message) {
            if (IsReport(message.RequestCC)) return;
            if (auto peer = weak.lock()) peer->SendMessage(kEchoReply);
          },
          [] {});
    }
    AcceptNext();
  });
}

}  // namespace orvane::loadgen
