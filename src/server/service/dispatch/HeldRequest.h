#pragma once

#include <functional>
#include <memory>

#include "core/transport/CommandMessage.h"
#include "server/service/clients/ClientChannel.h"

namespace orvane::server {

class Request;

/// A request whose handler finishes later, while the sender's later requests wait. It refers
/// to the connection without owning it, so a client that goes away meanwhile is freed.
class HeldRequest {
 public:
  /// Keeps the sender's later requests waiting until the returned handle resumes; for
  /// handlers that finish later. The handle does not keep the connection alive. A request
  /// being resumed may be held again for its next step; the sender waits for every hold.
  static HeldRequest Hold(Request& request);

  /// On the io thread: finishes the request and gives back this hold, which lets the sender's
  /// next requests through unless `finish` (or anything else) holds him still. A sender that
  /// has gone or closed meanwhile is owed nothing, and `finish` does not run.
  void Resume(const std::function<void(Request& request)>& finish) const;

 private:
  HeldRequest(std::weak_ptr<ClientChannel> channel, CommandMessage message)
      : m_channel(std::move(channel)), m_message(std::move(message)) {}

  std::weak_ptr<ClientChannel> m_channel;
  CommandMessage m_message;
};

}  // namespace orvane::server
