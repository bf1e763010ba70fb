#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/admin/UserAccountRecords.h"
#include "server/service/cluster/SharedLoginThrottle.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The start of every session: the greeting, login, registration, the keep-alive and logout.
class LoginService {
 public:
  LoginService(ServerContext& context, SharedLoginThrottle& logins)
      : m_context(context), m_logins(logins) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Init(Request& request);
  void Login(Request& request);
  void Registration(Request& request);
  void LogOut(Request& request);

  /// Reads the user's group and test list, then signs him in. A failure of the store is
  /// answered as a handler's failure when he signs in by identity, and as a login that could
  /// not be completed after a password check.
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
  /// Signs in the user whose password matched, storing its new hash first if it has one.
  void PasswordMatched(Request& request, const UserRecord& user, const PasswordCheck& check,
                       const std::string& computerName);
  void RefuseLogin(Request& request, const std::string& name);
  /// Hashes the registration's password, then adds the user to the group.
  void AddRegisteredUser(Request& request, const RegistrationRecord& record,
                         const std::string& group);

  ServerContext& m_context;
  SharedLoginThrottle& m_logins;
};

}  // namespace orvane::server
