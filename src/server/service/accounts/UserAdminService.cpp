/*
 * Serves the administrators' user-editor requests. Edit, Authorizations and the read half of
 * Change run on the store's reads queue; Save and Delete run on the commits queue. A change goes
 * through these steps in order: the record is parsed and its name, alias and password checked; the
 * group, the current user and the holder of the new name are read into a Standing; CheckAndSave
 * refuses what those records forbid and hashes a new password on the pool; Save adds or updates
 * the user and re-reads his group. After a save or delete, the cluster's activity hears of the
 * account change. SessionInfo reads live sessions from the cluster's clients without the store.
 */
#include "server/service/accounts/UserAdminService.h"

#include <algorithm>

#include <optional>
#include <vector>

#include "core/admin/UserAccountRecords.h"
#include "core/admin/UserSessionRecord.h"
#include "core/session/Permissions.h"
#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "core/util/TextValues.h"
#include "server/security/PasswordHasher.h"
#include "server/service/accounts/AccountRules.h"
#include "server/service/dispatch/RunOnHashingPool.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

// Both sides are folded with FoldKey, so any spelling that folds to the same key as "Admin" or
// "Default" counts as a kept account.
bool IsKeptAccount(const std::string& name) {
  const std::string folded = FoldKey(name);
  return folded == FoldKey(UserAdminService::kAdminUser) ||
         folded == FoldKey(UserAdminService::kDefaultUser);
}

// Sent under kOtherErrorCommand with an empty parameter; callers add the full stop themselves
// where the reason lacks one.
void Refuse(Request& request, const std::string& reason) {
  request.Reply(kOtherErrorCommand, "", reason);
}

std::string NoSuchUser(const std::string& name) {
  return "There is no user named " + name + ".";
}

// The group a new user starts in: the "Default" user's, else the first group of `groups` (all
// of them) without the administration permission, so an administrator who saves without
// looking at the group creates no second administrator.
std::string NewUserGroup(Store& store, const std::vector<GroupRecord>& groups) {
  if (auto model = store.FindUser(UserAdminService::kDefaultUser)) return model->group;
  const auto ordinary = std::find_if(groups.begin(), groups.end(), [](const GroupRecord& group) {
    return !HasPermission(group.permissions, Permission::AdminTools);
  });
  if (ordinary != groups.end()) return ordinary->name;
  // If every group has the administration permission, the first group is used anyway; with no
  // groups at all, the name is empty.
  return groups.empty() ? std::string() : groups.front().name;
}

}  // namespace

void UserAdminService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kAdminUserEditCommand, Access::Administrator,
                 [this](Request& request) { Edit(request); });
  dispatcher.Add(kAdminUserChangeCommand, Access::Administrator,
                 [this](Request& request) { Change(request); });
  dispatcher.Add(kAdminUserDeleteCommand, Access::Administrator,
                 [this](Request& request) { Delete(request); });
  dispatcher.Add(kAdminUserAuthorizationsCommand, Access::Administrator,
                 [this](Request& request) { Authorizations(request); });
  dispatcher.Add(kAdminUserSessionInfoCommand, Access::Administrator,
                 [this](Request& request) { SessionInfo(request); });
}

void UserAdminService::Edit(Request& request) {
  const std::string& name = request.Message().RequestParam;
  struct Editing {
    std::vector<std::string> groupNames;
    UserDataRecord record;
  };
  StoreThen(
      m_context.reads, request,
      [name](Store& store) -> std::optional<Editing> {
        const std::vector<GroupRecord> groups = store.Groups();
        Editing editing;
        for (const GroupRecord& group : groups) editing.groupNames.push_back(group.name);
        // The password goes out empty, always: the editor's empty password means "unchanged".
        if (name == kNewUserKey) {
          editing.record = {kNewUserKey, "", NewUserGroup(store, groups), "", ""};
        } else {
          const auto user = store.FindUser(name);
          // An unknown name returns nothing, which the reply step answers as "There is no user
          // named …".
          if (!user) return std::nullopt;
          editing.record = {user->name, user->alias, user->group, "", ""};
        }
        // The authorisation text is filled in only when the group exists; otherwise it keeps the
        // record's empty value.
        if (auto group = store.FindGroup(editing.record.group)) {
          editing.record.authorization = group->authorization;
        }
        return editing;
      },
      [name](Request& found, const std::optional<Editing>& editing) {
        if (!editing) return Refuse(found, NoSuchUser(name));
        found.Reply(kAdminUserDataCommand, WriteGroupList(editing->groupNames),
                    WriteUserDataRecord(editing->record));
      });
}

void UserAdminService::Change(Request& request) {
  const std::string& key = request.Message().RequestParam;
  // The name of the user to change; none when creating one.
  const std::optional<std::string> oldName = key == kNewUserKey ? std::nullopt : std::optional(key);
  const bool creating = !oldName;
  // A record that cannot be parsed is refused before any store access.
  std::optional<SavedUserRecord> record = ReadSavedUserRecord(request.Message().RequestData);
  if (!record) return Refuse(request, "The user record could not be read.");

  // An existing user's empty password stays as it is; a new user needs one.
  const bool newPassword = creating || !record->password.empty();
  // The checks run in order (name, alias, then password), and the first non-empty reason refuses.
  // For an existing user with an empty password, the password slot is an empty string, so it never
  // refuses.
  for (const std::string& reason :
       {CheckUserName(record->name), CheckAlias(record->alias),
        newPassword ? CheckPassword(record->password) : std::string()}) {
    if (!reason.empty()) return Refuse(request, reason + ".");
  }
  // Only lookups happen here; every decision is made in CheckAndSave on the request's side, from
  // the Standing this step returns.
  StoreThen(
      m_context.reads, request,
      [group = record->group, oldName, name = record->name](Store& store) {
        Standing standing{store.FindGroup(group)};
        if (oldName) standing.current = store.FindUser(*oldName);
        standing.holder = store.FindUser(name);
        return standing;
      },
      [this, oldName, newPassword, record = *record](Request& found, const Standing& standing) {
        CheckAndSave(found, oldName, record, newPassword, standing);
      });
}

void UserAdminService::CheckAndSave(Request& request, const std::optional<std::string>& oldName,
                                    SavedUserRecord record, bool newPassword,
                                    const Standing& standing) {
  const std::optional<GroupRecord>& group = standing.group;
  // The group named in the record must exist at the time of the read, or nothing is saved.
  if (!group) return Refuse(request, "There is no group named " + record.group + ".");
  std::string previousName;
  if (oldName) {
    // The user being edited was deleted or renamed since the editor loaded him.
    if (!standing.current) return Refuse(request, NoSuchUser(*oldName));
    previousName = standing.current->name;
    // A kept account may only be resaved under a spelling that folds to its own name, and is then
    // saved under the stored spelling.
    if (IsKeptAccount(previousName)) {
      if (FoldKey(record.name) != FoldKey(previousName))
        return Refuse(request, "The user " + previousName + " keeps its name.");
      record.name = previousName;
    }
  }
  // When the holder of the name is the user being changed, the change is allowed. Example:
  // changing Ann's alias keeps the name "Ann", so the holder is Ann herself and the save goes on.
  // Renaming Ann to an existing "Bob" is refused. When creating, previousName is empty, so any
  // holder refuses.
  if (standing.holder && standing.holder->name != previousName) {
    return Refuse(request, "That user name is already taken.");
  }

  // The hash is left empty here and is filled only on the hashing path below.
  UserRecord user{record.name, record.alias, group->name, ""};
  // With no new password there is nothing to hash, so the save runs at once.
  if (!newPassword) return Save(request, previousName, user);
  RunOnHashingPool(
      m_context, request,
      [password = record.password, cost = m_context.config.passwordCost] {
        return PasswordHasher::Hash(password, cost);
      },
      [this, previousName, user](Request& resumed, const std::optional<std::string>& hash) {
        // No hash from the pool stops the change before anything is stored.
        if (!hash) return Refuse(resumed, "The password could not be set.");
        UserRecord hashed = user;
        hashed.passwordHash = *hash;
        Save(resumed, previousName, hashed);
      });
}

void UserAdminService::Save(Request& request, const std::string& oldName, const UserRecord& user) {
  struct Saved {
    StoreStatus status = StoreStatus::NotFound;
    /// The group as it is once he is in it.
    std::optional<GroupRecord> group{};
  };
  StoreThen(
      m_context.commits, request,
      [oldName, user](Store& store) {
        // An empty oldName means creating, so AddUser runs; otherwise UpdateUser runs under the
        // old name. The group is re-read in the same step, so the reply and the activity notice
        // use the group as it stands once he is in it.
        Saved saved{oldName.empty() ? store.AddUser(user) : store.UpdateUser(oldName, user)};
        saved.group = store.FindGroup(user.group);
        return saved;
      },
      [this, oldName, user](Request& saving, const Saved& saved) {
        // Standing was read in an earlier store step, so the store can still find the name taken
        // when the commit runs.
        if (saved.status == StoreStatus::AlreadyExists)
          return Refuse(saving, "That user name is already taken.");
        // A status other than Ok, or a group that disappeared, refuses the change even when the
        // user write itself ran.
        if (saved.status != StoreStatus::Ok || !saved.group) {
          return Refuse(saving, "The user or the group no longer exists.");
        }
        const GroupRecord& group = *saved.group;
        // The log says "new password" exactly when a hash was set, which is only when CheckAndSave
        // hashed one.
        Log::Info("{}: {} {} user {} (group {}{})", saving.PeerText(), saving.Session().userName,
                  oldName.empty() ? "created" : "changed", LogText(user.name), group.name,
                  user.passwordHash.empty() ? "" : ", new password");
        // His connections, on every process, go on as the account is now.
        m_context.activity.AccountChanged(oldName, user.name, {group.name, group.permissions});
        saving.Reply(kStatusOkCommand, "", "");
      },
      // Past the hashing pool no dispatcher stands around this, so storage failures end here.
      [name = user.name](Request& failing, const std::exception& error) {
        Log::Error("{}: saving user {} failed: {}", failing.PeerText(), LogText(name),
                   error.what());
        Refuse(failing, "The server could not save the user.");
      });
}

void UserAdminService::Delete(Request& request) {
  const std::string& name = request.Message().RequestParam;
  enum class Outcome { NoSuchUser, Kept, Deleted };
  struct Deletion {
    Outcome outcome = Outcome::NoSuchUser;
    /// As the store spells it.
    std::string userName;
  };
  // He is found, checked and removed in one transaction, so no one renamed meanwhile is lost.
  StoreThen(
      m_context.commits, request,
      [name](Store& store) {
        const auto user = store.FindUser(name);
        // Removing a user who is not found is answered as no such user.
        if (!user) return Deletion{};
        // The check uses the stored spelling, so a request naming a kept account in another
        // spelling is still refused.
        if (IsKeptAccount(user->name)) return Deletion{Outcome::Kept, user->name};
        // A failed removal is reported the same way as a missing user.
        if (store.RemoveUser(user->name) != StoreStatus::Ok) return Deletion{};
        return Deletion{Outcome::Deleted, user->name};
      },
      [this, name](Request& deleting, const Deletion& deletion) {
        switch (deletion.outcome) {
          case Outcome::NoSuchUser:
            // The reply uses the name as the request gave it, since no stored spelling was found.
            return Refuse(deleting, NoSuchUser(name));
          case Outcome::Kept:
            return Refuse(deleting, "The user " + deletion.userName + " cannot be deleted.");
          case Outcome::Deleted:
            break;
        }
        // His gradebook entries stay, kept by name; a connection of his stays open until he
        // leaves.
        Log::Info("{}: {} deleted user {}", deleting.PeerText(), deleting.Session().userName,
                  deletion.userName);
        // The empty new name tells activity that the account no longer exists.
        m_context.activity.AccountChanged(deletion.userName, "");
        deleting.Reply(kStatusOkCommand, "", "");
      });
}

void UserAdminService::Authorizations(Request& request) {
  // The group name comes from the request's data and the parameter is echoed back unchanged.
  StoreThen(
      m_context.reads, request,
      [name = request.Message().RequestData](Store& store) { return store.FindGroup(name); },
      [](Request& found, const std::optional<GroupRecord>& group) {
        const CommandMessage& message = found.Message();
        // A missing group is still answered with kAdminUserAuthCommand, carrying the reason text
        // in place of the authorisation text.
        found.Reply(
            kAdminUserAuthCommand, message.RequestParam,
            group ? group->authorization : "There is no group named " + message.RequestData + ".");
      });
}

void UserAdminService::SessionInfo(Request& request) {
  const std::string& name = request.Message().RequestParam;
  UserSessionRecord record;
  // The editor's key may be the new-user key, which no one signs in as.
  const ClusterClients::Clients clients = m_clients.SignedInAs(name);
  // When the name is signed in on several connections, only the first one returned is described;
  // with none, the record goes out empty.
  if (!clients.empty()) {
    const auto& client = clients.front();
    const SessionState& session = client->Session();
    record.address = client->PeerText();
    record.computerName = session.computerName;
    // Question details are filled in only while a test is open and a last answer has been
    // recorded; otherwise only the address and computer name are sent.
    if (!session.TakingTest().empty() && session.lastProgress) {
      const QuestionProgress& progress = *session.lastProgress;
      record.statement = progress.statement;
      record.selectedOption = progress.answer;
      record.isCorrect = TruthText(progress.correct);
      record.weight = std::to_string(progress.weight);
    }
  }
  request.Reply(kAdminUserSessionDataCommand, name, WriteUserSessionRecord(record));
}

}  // namespace orvane::server
