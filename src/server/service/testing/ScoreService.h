#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

#include <optional>
#include <string>

namespace orvane::server {

/// The end of a test: weighted and custom scores go to the gradebook, and a withdrawal takes
/// away a test that may be taken once only. A score counts only for the attempt opened in this
/// sign-in, once, and not after a boot or a newer sign-in took the attempt up. A weighted score
/// is audited against the document first (AuditScore): an impossible one is refused; the grade
/// of record is the server's count of the attempt's answers (the missing required ones counted
/// as wrong), with what the client sent kept beside it. A test that ends with nothing answered
/// (the client sends no score then) is recorded as 0 of its possible when its "Viewing Score"
/// state arrives. A preview is answered as any test, so its author sees what a student would,
/// but recorded nowhere and never withdrawn; a once-only test is withdrawn at its first score.
class ScoreService {
 public:
  explicit ScoreService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  /// Why a score for the test may not be recorded in this session; none when it may.
  static std::optional<std::string> Refusal(const SessionState& session, const std::string& testId);
  void Score(Request& request);
  /// Checks the score against the test it is for, then commits it.
  void Record(Request& request, const TestRecord& test);
  /// Ends the attempt with the score in one commit; the request is answered unless it is the
  /// test state report that brought an unanswered test's score.
  void Commit(Request& request, const ScoreRecord& record, bool preview, bool onceOnly);
  void TestStateReported(Request& request);
  void RemoveTestFromUser(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
