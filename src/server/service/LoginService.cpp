/*
 * Handles the commands a client may send before signing in: greeting, login, registration,
 * keep-alive and logout. Login first drops any earlier sign-in on the connection and checks the
 * throttle. It may then offer registration to an unknown name, or sign in by identity. Otherwise
 * it hands the password check to the hashing pool and applies the result to the resumed request.
 * Registration validates the record, matches an open group, hashes the password on the pool and
 * adds the user. Signing in fills the connection's SessionState and reports the activity; signing
 * out first tells the client directory.
 */
#include "server/service/LoginService.h"

#include <spdlog/spdlog.h>

#include "core/admin/UserAccountRecords.h"
#include "core/session/LoginReply.h"
#include "core/session/ServerSettings.h"
#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "core/util/TextValues.h"
#include "server/LogText.h"
#include "server/ServerVersion.h"
#include "server/security/PasswordHasher.h"
#include "server/service/AccountRules.h"
#include "server/service/RunOnHashingPool.h"

namespace orvane::server {
namespace {

// One text for a wrong password and for an unknown name, so the reply does not show which names
// exist.
constexpr const char* kInvalidLogin = "Invalid user name or password.";

}  // namespace

void LoginService::Register(Dispatcher& dispatcher) {
  // Every route here is Access::Anyone, so the dispatcher lets signed-out clients reach them.
  dispatcher.Add(kInitCommand, Access::Anyone, [this](Request& request) { Init(request); });
  dispatcher.Add(kLoginCommand, Access::Anyone, [this](Request& request) { Login(request); });
  dispatcher.Add(kRegistrationCommand, Access::Anyone,
                 [this](Request& request) { Registration(request); });
  dispatcher.Add(kNoopCommand, Access::Anyone,
                 [](Request& request) { request.Reply(kNoopOkCommand, "", ""); });
  dispatcher.Add(kLogOutCommand, Access::Anyone, [this](Request& request) { LogOut(request); });
}

void LoginService::Init(Request& request) {
  SessionState& session = request.Session();
  // Kept in the session, because it later decides whether an empty password may sign in and
  // whether logout closes the connection.
  session.ntAuthOffered = m_context.config.OffersNtAuth(request.PeerAddress());
  ServerSettings settings;
  settings.Add(kUseNtAuthSetting, TruthText(session.ntAuthOffered));
  settings.Add(kRegistrationSetting, TruthText(m_context.config.registration));
  settings.Add(kServerVersionSetting, ServerVersion());
  request.Reply(kInitEchoCommand, WriteServerSettings(settings), "");
}

void LoginService::Login(Request& request) {
  const CommandMessage& message = request.Message();
  SessionState& session = request.Session();
  // A new login replaces whoever was signed in on this connection.
  SignOut(request);

  const std::string_view param = message.RequestParam;
  // The parameter is "computer/name": "PC1/student1" gives computer "PC1" and name "student1".
  // Without a slash the computer name is empty and the whole parameter is the name.
  const std::size_t slash = param.find('/');
  const std::string computerName(slash == std::string_view::npos ? "" : param.substr(0, slash));
  const std::string name(slash == std::string_view::npos ? param : param.substr(slash + 1));
  if (name.empty()) {
    request.Reply(kLoginFailedCommand, "Please enter a user name.", "");
    return;
  }

  const std::string address = request.PeerAddress().to_string();
  // A locked name is refused before any store lookup or password check; the reply says "second"
  // only when exactly one is left.
  if (auto locked = m_context.throttle.LockedFor(name, address, LoginThrottle::Clock::now())) {
    spdlog::warn("{}: login for '{}' refused while it is locked", request.PeerText(),
                 LogText(name));
    request.Reply(kLoginFailedCommand,
                  "Too many failed logins for this user. Try again in " +
                      std::to_string(locked->count()) +
                      (locked->count() == 1 ? " second." : " seconds."),
                  "");
    return;
  }

  auto user = m_context.store.FindUser(name);
  // With registration on, an unknown name is sent the open groups instead of a password check.
  // When no group is open it falls through to the password check and is refused there.
  if (!user && m_context.config.registration) {
    if (auto groups = OpenGroups(); !groups.empty()) {
      request.Reply(kRegistrationRequiredCommand, "", WriteGroupList(groups));
      return;
    }
  }
  // An empty password is identity sign-in, which only a client offered it may use.
  if (user && message.RequestData.empty() && session.ntAuthOffered) {
    SignIn(request, *user, computerName, true);
    return;
  }
  // Also reached by a known user with an empty password when identity sign-in is not offered; the
  // empty password is then checked like any other.
  VerifyPassword(request, user, name, computerName);
}

void LoginService::VerifyPassword(Request& request, const std::optional<UserRecord>& user,
                                  const std::string& name, const std::string& computerName) {
  // Only one check per name may run at a time. The last callback given to RunOnHashingPool
  // releases it through EndCheck.
  if (!m_context.throttle.BeginCheck(name)) {
    spdlog::warn("{}: login for '{}' refused while another is being checked", request.PeerText(),
                 LogText(name));
    request.Reply(kLoginFailedCommand,
                  "A sign-in for this user is being checked. Try again in a moment.", "");
    return;
  }
  // A name that does not exist is checked against a stand-in, so that the answer comes as late
  // as for one that does and does not tell which names exist.
  RunOnHashingPool(
      m_context, request,
      [hash = user ? user->passwordHash : std::string(), password = request.Message().RequestData,
       known = user.has_value(), cost = m_context.config.passwordCost] {
        // matches starts false, so an unknown name always comes back as a refusal.
        PasswordCheck check;
        if (!known) {
          PasswordHasher::VerifyAgainstStandIn(password, cost);
          return check;
        }
        check.matches = PasswordHasher::Verify(hash, password);
        // A hash made at another cost is made again while the password is at hand, so a
        // change of the setting reaches every account that signs in.
        if (check.matches && PasswordHasher::NeedsRehash(hash, cost)) {
          check.newHash = PasswordHasher::Hash(password, cost);
        }
        return check;
      },
      [this, user, name, computerName](Request& resumed, const PasswordCheck& check) {
        try {
          if (check.matches) {
            // The new hash is stored before signing in; a StoreError here ends in the failure
            // reply below rather than a sign-in.
            if (check.newHash) m_context.store.SetPasswordHash(user->name, *check.newHash);
            SignIn(resumed, *user, computerName, false);
          } else {
            RefuseLogin(resumed, name);
          }
        } catch (const StoreError& error) {
          spdlog::error("{}: login failed: {}", resumed.PeerText(), error.what());
          resumed.Reply(kLoginFailedCommand, "The server could not complete the login.", "");
        }
      },
      [this, name] { m_context.throttle.EndCheck(name); });
}

void LoginService::SignIn(Request& request, const UserRecord& user, const std::string& computerName,
                          bool byIdentity) {
  // A group missing from the store gives empty permissions rather than a refusal.
  auto group = m_context.store.FindGroup(user.group);
  const std::string permissions = group ? group->permissions : "";
  const std::string testList = m_tests.TestListFor(user.name);

  SessionState& session = request.Session();
  session.signedIn = true;
  session.signedInByIdentity = byIdentity;
  session.userName = user.name;
  session.group = user.group;
  session.permissions = permissions;
  session.computerName = computerName;
  // Clears the name's failed logins, so the next failure starts counting from one.
  m_context.throttle.RecordSuccess(user.name);
  spdlog::info("{}: {} signed in{} from workstation '{}'", request.PeerText(), user.name,
               byIdentity ? " by identity" : "", LogText(computerName));
  request.Reply(kLoginSuccessCommand, WriteLoginReply({user.group, user.name, permissions}),
                testList);
  // Reported after the reply; ClusterClients listens for SignedIn and publishes the arrival.
  m_context.activity.Reported(*request.Sender(), ClientActivity::SignedIn);
}

void LoginService::RefuseLogin(Request& request, const std::string& name) {
  // Only a password that did not match counts as a failure; refusals for a locked name or a check
  // already running do not.
  m_context.throttle.RecordFailure(name, request.PeerAddress().to_string(),
                                   LoginThrottle::Clock::now());
  spdlog::warn("{}: failed login for '{}'", request.PeerText(), LogText(name));
  request.Reply(kLoginFailedCommand, kInvalidLogin, "");
}

// Configured group names that the store lacks are skipped, and each name kept is spelled as the
// store has it.
std::vector<std::string> LoginService::OpenGroups() {
  std::vector<std::string> groups;
  for (const std::string& name : m_context.config.registrationGroups) {
    if (auto group = m_context.store.FindGroup(name)) groups.push_back(group->name);
  }
  return groups;
}

void LoginService::Registration(Request& request) {
  const auto refuse = [&request](const std::string& reason) {
    request.Reply(kOtherErrorCommand, "", reason);
  };
  // refuse returns void, so each return both replies and ends the handler.
  if (!m_context.config.registration) return refuse("This server does not allow registration.");
  if (request.Session().signedIn) return refuse("Please log out before registering.");

  auto record = ReadRegistrationRecord(request.Message().RequestData);
  if (!record) return refuse("The registration could not be read.");
  // Checked in this order; the first non-empty reason is the one sent, with a full stop added.
  for (const std::string& reason :
       {CheckUserName(record->name),
        CheckChosenPassword(record->password, m_context.config.minPasswordLength),
        CheckAlias(record->alias)}) {
    if (!reason.empty()) return refuse(reason + ".");
  }
  std::string group;
  // The match ignores letter case but keeps the store's spelling; when several match, the last one
  // wins.
  for (const std::string& open : OpenGroups()) {
    if (FoldKey(open) == FoldKey(record->group)) group = open;
  }
  if (group.empty()) return refuse("That group is not open for registration.");
  // The name is checked here before hashing, and the AddUser status below is checked for
  // AlreadyExists again, since it is added only after the hash is made.
  if (m_context.store.FindUser(record->name)) return refuse("That user name is already taken.");

  RunOnHashingPool(
      m_context, request,
      [password = record->password, cost = m_context.config.passwordCost] {
        return PasswordHasher::Hash(password, cost);
      },
      [this, record = *record, group](Request& resumed, const std::optional<std::string>& hash) {
        try {
          // A missing hash is treated as NotFound and gets the general failure reply.
          const StoreStatus status =
              hash ? m_context.store.AddUser({record.name, record.alias, group, *hash})
                   : StoreStatus::NotFound;
          if (status == StoreStatus::Ok) {
            spdlog::info("{}: registered {} in {}", resumed.PeerText(), record.name, group);
            resumed.Reply(kRegistrationSuccessCommand, record.name, "");
          } else if (status == StoreStatus::AlreadyExists) {
            resumed.Reply(kOtherErrorCommand, "", "That user name is already taken.");
          } else {
            resumed.Reply(kOtherErrorCommand, "", "The registration could not be completed.");
          }
        } catch (const StoreError& error) {
          spdlog::error("{}: registration failed: {}", resumed.PeerText(), error.what());
          resumed.Reply(kOtherErrorCommand, "", "The registration could not be completed.");
        }
      });
}

void LoginService::SignOut(Request& request) {
  // The services that keep the user in channels or queues let him go first.
  if (request.Session().signedIn) m_context.clients.SignedOut(*request.Sender());
  request.Session().SignOut();
}

void LoginService::LogOut(Request& request) {
  SessionState& session = request.Session();
  if (session.signedIn) {
    spdlog::info("{}: {} logged out", request.PeerText(), session.userName);
  }
  // Logged before SignOut because SignOut clears the user name.
  SignOut(request);
  // A client in identity mode ends when the server closes the connection after its logout.
  if (session.ntAuthOffered) request.CloseAfterSending();
}

}  // namespace orvane::server
