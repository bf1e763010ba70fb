#pragma once

#include <string>

#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The tests a user may take: the list of them and opening one.
class TestService {
 public:
  explicit TestService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

  /// The test list text of a user: "id|name" entries joined by "||".
  std::string TestListFor(const std::string& userName) const;

 private:
  void TestList(Request& request);
  void GetTest(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
