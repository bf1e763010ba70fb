#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// The signed-in user sets his own password; the parameter of the request carries the new one.
class PasswordService {
 public:
  explicit PasswordService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void ChangePassword(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
