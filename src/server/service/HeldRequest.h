#pragma once

#include <functional>
#include <memory>

#include "core/transport/CommandMessage.h"
#include "server/service/ClientChannel.h"

namespace orvane::server {

class Request;

/// A request whose handler finishes later, while the sender's later requests wait. It refers
/// to the connection without owning it, so a client that goes away meanwhile is freed.
class HeldRequest {
 public:
  HeldRequest(std::weak_ptr<ClientChannel> channel, CommandMessage message)
      : m_channel(std::move(channel)), m_message(std::move(message)) {}

  /// On the io thread: finishes the request and gives back this hold, which lets the sender's
  /// next requests through unless `finish` (or anything else) holds him still. A sender that
  /// has gone or closed meanwhile is owed nothing, and `finish` does not run.
  void Resume(const std::function<void(Request& request)>& finish) const;

 private:
  std::weak_ptr<ClientChannel> m_channel;
  CommandMessage m_message;
};

}  // namespace orvane::server
