#pragma once

#include "server/service/Dispatcher.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The state of a test in progress as the client reports it ("QuestionOrder", "TestState",
/// "Question#", "Session->VariableChange"), kept per connection for the test last opened, and
/// its saved session ("Session->Save", "GetSession").
class ProgressService {
 public:
  explicit ProgressService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void SaveSession(Connection& connection, const CommandMessage& message);
  void GetSession(Connection& connection, const CommandMessage& message);

  ServerContext& m_context;
};

}  // namespace orvane::server
