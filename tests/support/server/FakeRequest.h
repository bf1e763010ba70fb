#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <asio/ip/address.hpp>

#include "core/transport/CommandMessage.h"
#include "server/service/clients/ClientChannel.h"
#include "server/service/clients/SessionState.h"
#include "server/service/dispatch/Request.h"

namespace orvane::server::testing {

/// Stands in for the connection requests come over, so a service can be driven without a
/// socket: it makes the requests, keeps the sender's session and records everything the
/// service does back — replies, cancelled replies, holding, closing.
class FakeRequest {
 public:
  explicit FakeRequest(const std::string& peerAddress = "192.0.2.7")
      : m_channel(std::make_shared<Channel>(asio::ip::make_address(peerAddress))) {}

  /// A request with this message from the fake sender, to hand to a handler or dispatcher.
  Request Make(std::string code, std::string param = "", std::string data = "") const {
    return Request(m_channel, CommandMessage{std::move(code), std::move(param), std::move(data),
                                             "c" + std::to_string(++m_channel->sent)});
  }

  SessionState& Session() { return m_channel->session; }
  /// The fake sender's way back, as a service keeps it.
  std::shared_ptr<ClientChannel> Sender() const { return m_channel; }
  /// Every reply so far, oldest first.
  const std::vector<CommandMessage>& Replies() const { return m_channel->replies; }
  /// The command codes whose replies the service asked to stop sending.
  const std::vector<std::string>& Cancelled() const { return m_channel->cancelled; }
  /// Whether a hold of the request has not been resumed, so his next requests would wait.
  bool Held() const { return m_channel->holds > 0; }
  bool ClosesAfterSending() const { return m_channel->closeAfterSending; }
  /// The sender goes away, as a client that disconnects.
  void Close() { m_channel->closed = true; }

 private:
  struct Channel : ClientChannel {
    explicit Channel(asio::ip::address peer)
        : peerAddress(peer), peerText(peer.to_string() + ":50000") {}

    void Reply(std::string_view requestCC, std::string_view requestParam,
               std::string_view requestData) override {
      if (!closed)
        replies.push_back(
            {std::string(requestCC), std::string(requestParam), std::string(requestData), ""});
    }
    bool CancelReply(std::string_view requestCC) override {
      cancelled.emplace_back(requestCC);
      return false;
    }
    void CloseAfterSending() override { closeAfterSending = true; }
    void Hold() override { ++holds; }
    void Resume() override {
      if (holds > 0) --holds;
    }
    bool IsClosed() const override { return closed; }
    SessionState& Session() override { return session; }
    const SessionState& Session() const override { return session; }
    asio::ip::address PeerAddress() const override { return peerAddress; }
    const std::string& PeerText() const override { return peerText; }

    asio::ip::address peerAddress;
    std::string peerText;
    SessionState session;
    std::vector<CommandMessage> replies;
    std::vector<std::string> cancelled;
    int sent = 0;
    int holds = 0;
    bool closeAfterSending = false;
    bool closed = false;
  };

  std::shared_ptr<Channel> m_channel;
};

}  // namespace orvane::server::testing
