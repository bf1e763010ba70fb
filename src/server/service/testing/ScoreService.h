#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The end of a test: weighted and custom scores go to the gradebook, and a withdrawal takes
/// away a test that may be taken once only.
class ScoreService {
 public:
  explicit ScoreService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Score(Request& request);
  /// Checks the score against the test it is for, then commits it.
  void Record(Request& request, const TestRecord& test);
  void RemoveTestFromUser(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
