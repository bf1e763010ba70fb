#pragma once

#include <optional>
#include <string>

#include "core/admin/UserAccountRecords.h"
#include "server/service/cluster/ClusterClients.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The user editor's requests, all for administrators: a user's record (never his password),
/// creating, changing, renaming and deleting users, a group's authorisation text, and a
/// signed-in user's live session, on whichever server process he is. "Admin" and "Default" keep
/// their names and are never deleted. A change that is refused is answered with
/// `kOtherErrorCommand` and its reason; one that is made with `kStatusOkCommand`, which the client
/// ignores, and the user manager's feed hears of it.
class UserAdminService {
 public:
  /// The accounts every installation keeps under these names.
  static constexpr const char* kAdminUser = "Admin";
  static constexpr const char* kDefaultUser = "Default";

  UserAdminService(ServerContext& context, const ClusterClients& clients)
      : m_context(context), m_clients(clients) {}

  void Register(Dispatcher& dispatcher);

 private:
  void Edit(Request& request);
  void Change(Request& request);
  void Delete(Request& request);
  void Authorizations(Request& request);
  void SessionInfo(Request& request);

  /// What the store holds of the names a change's record gives.
  struct Standing {
    std::optional<GroupRecord> group;
    /// The user as he is now; only when changing one.
    std::optional<UserRecord> current{};
    /// Whoever has the name the record asks for.
    std::optional<UserRecord> holder{};
  };
  /// Refuses a change the store's records do not allow, else hashes a new password if there is
  /// one and saves; `oldName` is none when creating a user.
  void CheckAndSave(Request& request, const std::optional<std::string>& oldName,
                    SavedUserRecord record, bool newPassword, const Standing& standing);
  /// Creates the user (`oldName` empty) or changes the one known as `oldName`, then tells the
  /// signed-in sessions of that user, the feed and the sender.
  void Save(Request& request, const std::string& oldName, const UserRecord& user);

  ServerContext& m_context;
  const ClusterClients& m_clients;
};

}  // namespace orvane::server
