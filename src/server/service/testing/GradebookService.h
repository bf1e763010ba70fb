#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// The gradebook search: the entries of a date range (days of the server's local calendar,
/// both ends included), a user and a test. Every signed-in user may search, but only an
/// administrator may see other users' entries: anyone else gets his own, whatever user he names.
class GradebookService {
 public:
  explicit GradebookService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Search(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
