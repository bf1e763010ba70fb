/*
 * Hold stops the sender's queue and keeps the message with a weak channel reference; Resume
 * rebuilds the Request, runs finish, and only then releases this hold.
 */
#include "server/service/dispatch/HeldRequest.h"

#include "server/service/dispatch/Request.h"

namespace orvane::server {

HeldRequest HeldRequest::Hold(Request& request) {
  request.Sender()->Hold();
  return HeldRequest(request.Sender(), request.Message());
}

void HeldRequest::Resume(const std::function<void(Request& request)>& finish) const {
  std::shared_ptr<ClientChannel> channel = m_channel.lock();
  if (!channel || channel->IsClosed()) return;
  Request request(channel, m_message);
  finish(request);
  channel->Resume();
}

}  // namespace orvane::server
