#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"
#include "server/service/TestService.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The start of every session: the greeting, login, registration, the keep-alive and logout.
class LoginService {
 public:
  LoginService(ServerContext& context, const TestService& tests)
      : m_context(context), m_tests(tests) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Init(Request& request);
  void Login(Request& request);
  void Registration(Request& request);
  void LogOut(Request& request);

  void SignIn(Request& request, const UserRecord& user, const std::string& computerName,
              bool byIdentity);
  /// Forgets the signed-in user of the connection, if any.
  void SignOut(Request& request);
  /// What the hashing pool found of a login's password.
  struct PasswordCheck {
    bool matches = false;
    /// The password hashed again at the current cost, when the stored hash has another.
    std::optional<std::string> newHash;
  };

  /// Checks the login's password on the hashing pool, one check per name at a time; an unknown
  /// name (no `user`) is refused after a check of the same cost.
  void VerifyPassword(Request& request, const std::optional<UserRecord>& user,
                      const std::string& name, const std::string& computerName);
  void RefuseLogin(Request& request, const std::string& name);
  /// The registration groups of the settings that exist, as the store spells them.
  std::vector<std::string> OpenGroups();

  ServerContext& m_context;
  const TestService& m_tests;
};

}  // namespace orvane::server
