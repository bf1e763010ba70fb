#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The end of a test: weighted and custom scores go to the gradebook, and a withdrawal takes
/// away a test that may be taken once only. A weighted score is audited against the document
/// first (AuditScore): an impossible one is refused, and a recount of the reported answers that
/// differs is stored beside it, for the score list and the export to show. A preview is
/// answered as any test, so its author sees what a student would, but recorded nowhere and
/// never withdrawn; a once-only test is withdrawn at its first score.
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
