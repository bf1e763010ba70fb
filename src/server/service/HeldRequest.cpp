#include "server/service/HeldRequest.h"

#include "server/service/Request.h"

namespace orvane::server {

// Locks the weak reference. On a live, open channel it builds a Request from the stored message,
// runs finish, then calls Resume on the channel to give back the hold.
void HeldRequest::Resume(const std::function<void(Request& request)>& finish) const {
  std::shared_ptr<ClientChannel> channel = m_channel.lock();
  if (!channel || channel->IsClosed()) return;
  Request request(channel, m_message);
  finish(request);
  channel->Resume();
}

}  // namespace orvane::server
