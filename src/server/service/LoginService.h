#pragma once

#include <string>
#include <vector>

#include "server/service/Dispatcher.h"
#include "server/service/ServerContext.h"
#include "server/service/TestService.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The start of every session: "Init", "Login", "Login->Registration", "NOOP" and "LogOut".
class LoginService {
 public:
  LoginService(ServerContext& context, const TestService& tests)
      : m_context(context), m_tests(tests) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Init(Connection& connection);
  void Login(Connection& connection, const CommandMessage& message);
  void Registration(Connection& connection, const CommandMessage& message);
  void LogOut(Connection& connection);

  void SignIn(Connection& connection, const UserRecord& user, const std::string& computerName,
              bool byIdentity);
  void RefuseLogin(Connection& connection, const std::string& name);
  /// The registration groups of the settings that exist, as the store spells them.
  std::vector<std::string> OpenGroups();

  ServerContext& m_context;
  const TestService& m_tests;
};

}  // namespace orvane::server
