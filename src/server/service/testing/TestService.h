#pragma once

#include <string>

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The tests a user may take: the list of them and opening one.
class TestService {
 public:
  explicit TestService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

  /// The test list text of a user: "id|name" entries joined by "||". It reads the store, so
  /// it runs as store work.
  static std::string TestListFor(Store& store, const std::string& userName);

 private:
  void TestList(Request& request);
  void GetTest(Request& request);

  ServerContext& m_context;
};

}  // namespace orvane::server
