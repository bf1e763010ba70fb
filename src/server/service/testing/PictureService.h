#pragma once

#include <string_view>

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// Question pictures: a request for a picture sends one from the pictures table, a cancel
/// stops a transfer midway, and the client's confirmation of a picture is taken silently.
class PictureService {
 public:
  explicit PictureService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void GetImage(Request& request);
  void CancelData(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
