#pragma once

#include <string>

#include "server/service/Dispatcher.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The tests a user may take: "TestList" and "GetTest".
class TestService {
 public:
  explicit TestService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

  /// The test list text of a user: "id|name" entries joined by "||".
  std::string TestListFor(const std::string& userName) const;

 private:
  void TestList(Connection& connection, const CommandMessage& message);
  void GetTest(Connection& connection, const CommandMessage& message);

  ServerContext& m_context;
};

}  // namespace orvane::server
