#pragma once

#include "server/service/Dispatcher.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The end of a test: "TestScore" and "TestScoreCustom" go to the gradebook, and
/// "RemoveTestFromUser" withdraws a test that may be taken once only.
class ScoreService {
 public:
  explicit ScoreService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Score(Connection& connection, const CommandMessage& message);
  void RemoveTestFromUser(Connection& connection, const CommandMessage& message);

  ServerContext& m_context;
};

}  // namespace orvane::server
