#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// The state of a test in progress as the client reports it (question order, test state,
/// question progress, variable changes), kept per connection for the test last opened, and its
/// saved session (saving one and getting it back).
class ProgressService {
 public:
  explicit ProgressService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void SaveSession(Request& request);
  void GetSession(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
