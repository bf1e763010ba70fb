#pragma once

#include <string>
#include <string_view>

#include <asio/ip/address.hpp>

#include "server/service/clients/SessionState.h"

namespace orvane::server {

/// The way back to the client that sent a request, as the services see it. The connection of
/// the net layer implements it, so services never see sockets, and tests can stand in for it.
/// Everything runs on the io thread.
class ClientChannel {
 public:
  virtual ~ClientChannel() = default;

  /// Queues a command message for the client; nothing happens once the channel is closed.
  virtual void Reply(std::string_view requestCC, std::string_view requestParam,
                     std::string_view requestData) = 0;
  /// Stops sending the rest of the first reply with this command code; false when none is
  /// going out.
  virtual bool CancelReply(std::string_view requestCC) = 0;
  /// Closes as soon as everything queued has gone out.
  virtual void CloseAfterSending() = 0;
  /// Stops handling the client's later requests until each Hold has had its Resume: a step
  /// that ends by starting the next one holds again before it resumes.
  virtual void Hold() = 0;
  virtual void Resume() = 0;
  virtual bool IsClosed() const = 0;

  virtual SessionState& Session() = 0;
  virtual const SessionState& Session() const = 0;
  virtual asio::ip::address PeerAddress() const = 0;
  /// "address:port" of the client, for the log.
  virtual const std::string& PeerText() const = 0;
};

}  // namespace orvane::server
