#pragma once

#include <string>

#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The user editor's requests, all for administrators: a user's record (never his password),
/// creating, changing, renaming and deleting users, a group's authorisation text, and a
/// signed-in user's live session. "Admin" and "Default" keep their names and are never deleted.
/// A change that is refused is answered with `kOtherErrorCommand` and its reason; one that is
/// made with `kStatusOkCommand`, which the client ignores, and the user manager's feed hears of
/// it.
class UserAdminService {
 public:
  /// The accounts every installation keeps under these names.
  static constexpr const char* kAdminUser = "Admin";
  static constexpr const char* kDefaultUser = "Default";

  explicit UserAdminService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Edit(Request& request);
  void Change(Request& request);
  void Delete(Request& request);
  void Authorizations(Request& request);
  void SessionInfo(Request& request);

  /// Creates the user (`oldName` empty) or changes the one known as `oldName`, then tells the
  /// signed-in sessions of that user, the feed and the sender.
  void Save(Request& request, const std::string& oldName, const UserRecord& user);
  /// The group a new user starts in: the "Default" user's, else the first group.
  std::string NewUserGroup();

  ServerContext& m_context;
};

}  // namespace orvane::server
