#pragma once

#include "server/service/Dispatcher.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// "ChangePWD": the signed-in user sets his own password; the parameter carries the new one.
class PasswordService {
 public:
  explicit PasswordService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void ChangePassword(Connection& connection, const CommandMessage& message);

  ServerContext& m_context;
};

}  // namespace orvane::server
