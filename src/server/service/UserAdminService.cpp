/*
 * Serves the administrator's user editor: reading a user for editing, creating or changing one,
 * deleting one, looking up a group's authorization and showing a signed-in user's session. Change
 * validates the record and then either saves at once or, when a password is set, hashes it on the
 * hashing pool and saves from the resumed request, so Save must answer its own storage failures.
 * The administrator and default accounts keep their stored names exactly and cannot be deleted. A
 * saved change is pushed into the live sessions of the user's connections and reported to the
 * activity feeds.
 */
#include "server/service/UserAdminService.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include <optional>
#include <vector>

#include "core/admin/UserAccountRecords.h"
#include "core/admin/UserSessionRecord.h"
#include "core/session/Permissions.h"
#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "core/util/TextValues.h"
#include "server/LogText.h"
#include "server/security/PasswordHasher.h"
#include "server/service/AccountRules.h"
#include "server/service/RunOnHashingPool.h"

namespace orvane::server {
namespace {

// Both sides go through FoldKey, so a name that differs only in what FoldKey folds still counts as
// a kept account.
bool IsKeptAccount(const std::string& name) {
  const std::string folded = FoldKey(name);
  return folded == FoldKey(UserAdminService::kAdminUser) ||
         folded == FoldKey(UserAdminService::kDefaultUser);
}

// Always replies with the other-error command and an empty parameter; callers return its void
// result directly.
void Refuse(Request& request, const std::string& reason) {
  request.Reply(kOtherErrorCommand, "", reason);
}

std::string NoSuchUser(const std::string& name) {
  return "There is no user named " + name + ".";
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
  std::vector<std::string> groupNames;
  for (const GroupRecord& group : m_context.store.Groups()) groupNames.push_back(group.name);

  // The password goes out empty, always: the editor's empty password means "unchanged".
  UserDataRecord record;
  // The new-user key asks for a blank record carrying the group a new user would be given.
  if (name == kNewUserKey) {
    record = {kNewUserKey, "", NewUserGroup(), "", ""};
  } else {
    const auto user = m_context.store.FindUser(name);
    if (!user) return Refuse(request, NoSuchUser(name));
    record = {user->name, user->alias, user->group, "", ""};
  }
  // If the group no longer exists, the authorization is simply left empty and the edit is not
  // refused.
  if (auto group = m_context.store.FindGroup(record.group)) {
    record.authorization = group->authorization;
  }
  // The group names go in the parameter and the user's record in the data.
  request.Reply(kAdminUserDataCommand, WriteGroupList(groupNames), WriteUserDataRecord(record));
}

std::string UserAdminService::NewUserGroup() {
  // When the default user account exists, its group wins over any scan of the groups.
  if (auto model = m_context.store.FindUser(kDefaultUser)) return model->group;
  // A new user is offered the first group without the administration permission, so an
  // administrator who saves without looking at the group creates no second administrator.
  const std::vector<GroupRecord> groups = m_context.store.Groups();
  const auto ordinary = std::find_if(groups.begin(), groups.end(), [](const GroupRecord& group) {
    return !HasPermission(group.permissions, Permission::AdminTools);
  });
  if (ordinary != groups.end()) return ordinary->name;
  // When every group has the administration permission, the first one is offered anyway; with no
  // groups at all the name is empty.
  return groups.empty() ? std::string() : groups.front().name;
}

void UserAdminService::Change(Request& request) {
  const std::string& oldName = request.Message().RequestParam;
  const bool creating = oldName == kNewUserKey;
  std::optional<SavedUserRecord> record = ReadSavedUserRecord(request.Message().RequestData);
  if (!record) return Refuse(request, "The user record could not be read.");

  // An existing user's empty password stays as it is; a new user needs one.
  const bool newPassword = creating || !record->password.empty();
  // The first failing check wins; when the password is unchanged its check is replaced by an empty
  // string, which passes.
  for (const std::string& reason :
       {CheckUserName(record->name), CheckAlias(record->alias),
        newPassword ? CheckPassword(record->password) : std::string()}) {
    if (!reason.empty()) return Refuse(request, reason + ".");
  }
  // The stored group record supplies the group name that is saved, so its stored spelling is used.
  const auto group = m_context.store.FindGroup(record->group);
  if (!group) return Refuse(request, "There is no group named " + record->group + ".");

  std::string previousName;
  if (!creating) {
    const auto current = m_context.store.FindUser(oldName);
    if (!current) return Refuse(request, NoSuchUser(oldName));
    previousName = current->name;
    // For a kept account, a rename that differs only in letter case passes the fold check, but the
    // stored spelling is restored below.
    if (IsKeptAccount(previousName)) {
      if (FoldKey(record->name) != FoldKey(previousName))
        return Refuse(request, "The user " + previousName + " keeps its name.");
      record->name = previousName;
    }
  }
  // The holder is compared with the stored name of the user being changed, so keeping one's own
  // name does not count as a clash.
  if (const auto holder = m_context.store.FindUser(record->name);
      holder && holder->name != previousName) {
    return Refuse(request, "That user name is already taken.");
  }

  // The hash starts empty; it stays empty when the password is unchanged, and Save then logs no
  // new password.
  UserRecord user{record->name, record->alias, group->name, ""};
  // Without a new password the user is saved at once on the io thread, still inside the
  // dispatcher.
  if (!newPassword) return Save(request, previousName, user);
  RunOnHashingPool(
      m_context, request,
      [password = record->password, cost = m_context.config.passwordCost] {
        return PasswordHasher::Hash(password, cost);
      },
      [this, previousName, user](Request& resumed, const std::optional<std::string>& hash) {
        // A failed hash is refused without touching the store.
        if (!hash) return Refuse(resumed, "The password could not be set.");
        UserRecord hashed = user;
        hashed.passwordHash = *hash;
        Save(resumed, previousName, hashed);
      });
}

void UserAdminService::Save(Request& request, const std::string& oldName, const UserRecord& user) {
  StoreStatus status = StoreStatus::NotFound;
  std::optional<GroupRecord> group;
  // Past the hashing pool no dispatcher stands around this, so storage failures end here.
  try {
    status =
        oldName.empty() ? m_context.store.AddUser(user) : m_context.store.UpdateUser(oldName, user);
    // The group is read again after the write, because it may have been removed since Change
    // checked it.
    group = m_context.store.FindGroup(user.group);
  } catch (const StoreError& error) {
    spdlog::error("{}: saving user {} failed: {}", request.PeerText(), LogText(user.name),
                  error.what());
    return Refuse(request, "The server could not save the user.");
  }
  if (status == StoreStatus::AlreadyExists)
    return Refuse(request, "That user name is already taken.");
  if (status != StoreStatus::Ok || !group) {
    return Refuse(request, "The user or the group no longer exists.");
  }
  if (!oldName.empty()) {
    // His connections go on under the new name and with the new group's permissions, so his
    // next score is recorded for the account as it is now.
    for (const auto& client : m_context.clients.SignedInAs(oldName)) {
      SessionState& session = client->Session();
      session.userName = user.name;
      session.group = group->name;
      session.permissions = group->permissions;
    }
  }
  spdlog::info("{}: {} {} user {} (group {}{})", request.PeerText(), request.Session().userName,
               oldName.empty() ? "created" : "changed", LogText(user.name), group->name,
               user.passwordHash.empty() ? "" : ", new password");
  // Reported with both names; creation passes an empty old name, and deletion passes an empty new
  // name.
  m_context.activity.AccountChanged(oldName, user.name);
  request.Reply(kStatusOkCommand, "", "");
}

void UserAdminService::Delete(Request& request) {
  const std::string& name = request.Message().RequestParam;
  const auto user = m_context.store.FindUser(name);
  if (!user) return Refuse(request, NoSuchUser(name));
  if (IsKeptAccount(user->name)) {
    return Refuse(request, "The user " + user->name + " cannot be deleted.");
  }
  // The stored spelling of the name is what gets removed.
  if (m_context.store.RemoveUser(user->name) != StoreStatus::Ok) {
    // A failed removal, for instance when the user is gone by now, is answered as no such user.
    return Refuse(request, NoSuchUser(name));
  }
  // His gradebook entries stay, kept by name; a connection of his stays open until he leaves.
  spdlog::info("{}: {} deleted user {}", request.PeerText(), request.Session().userName,
               user->name);
  m_context.activity.AccountChanged(user->name, "");
  request.Reply(kStatusOkCommand, "", "");
}

void UserAdminService::Authorizations(Request& request) {
  const CommandMessage& message = request.Message();
  // RequestData names the group, and RequestParam is echoed back in the reply's parameter; a
  // missing group sends a message in place of the authorization under the same command.
  const auto group = m_context.store.FindGroup(message.RequestData);
  request.Reply(
      kAdminUserAuthCommand, message.RequestParam,
      group ? group->authorization : "There is no group named " + message.RequestData + ".");
}

void UserAdminService::SessionInfo(Request& request) {
  const std::string& name = request.Message().RequestParam;
  UserSessionRecord record;
  // The editor's key may be the new-user key, which no one signs in as.
  const ClientDirectory::Clients clients = m_context.clients.SignedInAs(name);
  if (!clients.empty()) {
    // When the user has several connections, only the first one listed is shown.
    const auto& client = clients.front();
    const SessionState& session = client->Session();
    record.address = client->PeerText();
    record.computerName = session.computerName;
    // The question fields are filled only while a test is being taken and some progress has been
    // reported; otherwise they keep their defaults.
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
