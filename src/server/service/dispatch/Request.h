#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <asio/ip/address.hpp>

#include "core/transport/CommandMessage.h"
#include "server/service/clients/ClientChannel.h"
#include "server/service/clients/SessionState.h"

namespace orvane::server {

/// One request as its handler sees it: the message, the sender's session, and the replies.
/// It lives while the handler runs; a handler that must wait holds it (HeldRequest::Hold) and
/// gets it back when the hold resumes.
class Request {
 public:
  Request(std::shared_ptr<ClientChannel> channel, CommandMessage message)
      : m_channel(std::move(channel)), m_message(std::move(message)) {}

  const CommandMessage& Message() const { return m_message; }
  SessionState& Session() { return m_channel->Session(); }

  void Reply(std::string_view requestCC, std::string_view requestParam,
             std::string_view requestData) {
    m_channel->Reply(requestCC, requestParam, requestData);
  }
  /// Stops sending the rest of the first reply with this command code; false when none is
  /// going out.
  bool CancelReply(std::string_view requestCC) { return m_channel->CancelReply(requestCC); }
  /// Closes the connection as soon as every reply queued has gone out.
  void CloseAfterSending() { m_channel->CloseAfterSending(); }

  /// The sender's way back, for services that go on talking to him after this request (chat
  /// members, help-desk subscribers); they keep it weakly, so it does not keep him connected.
  const std::shared_ptr<ClientChannel>& Sender() const { return m_channel; }

  asio::ip::address PeerAddress() const { return m_channel->PeerAddress(); }
  /// "address:port" of the sender, for the log.
  const std::string& PeerText() const { return m_channel->PeerText(); }

 private:
  std::shared_ptr<ClientChannel> m_channel;
  CommandMessage m_message;
};

}  // namespace orvane::server
