/*
 * Answers the commands a client may send before signing in: the handshake, login, registration,
 * no-op and logout. A login signs out the connection, splits off the workstation name, checks the
 * lockout and reads the account. It then asks for registration, signs in by identity, or verifies
 * the password on the hashing pool, storing a new hash first when one was made. Store work runs
 * through StoreThen on the read or commit queue and hashing through RunOnHashingPool, and each
 * continuation works on the Request it is handed. SignIn fills the session only after the group's
 * permissions and test list have been read.
 */
#include "server/service/accounts/LoginService.h"

#include "core/session/LoginReply.h"
#include "core/session/ServerSettings.h"
#include "core/transport/Commands.h"
#include "core/util/Cp1252.h"
#include "core/util/KeyedCollection.h"
#include "core/util/TextValues.h"
#include "server/security/PasswordHasher.h"
#include "server/service/accounts/AccountRules.h"
#include "server/service/dispatch/RunOnHashingPool.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/service/testing/TestService.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"
#include "server/util/ServerVersion.h"

namespace orvane::server {
namespace {

// The same text answers an unknown name and a wrong password.
constexpr const char* kInvalidLogin = "Invalid user name or password.";
constexpr const char* kRegistrationFailed = "The registration could not be completed.";

/// The registration groups of the settings that exist, as the store spells them.
std::vector<std::string> OpenGroups(Store& store, const std::vector<std::string>& names) {
  std::vector<std::string> groups;
  for (const std::string& name : names) {
    if (auto group = store.FindGroup(name)) groups.push_back(group->name);
  }
  return groups;
}

void RefuseRegistration(Request& request, const std::string& reason) {
  request.Reply(kOtherErrorCommand, "", reason);
}

// Past the password check the login fails as a login, whatever went wrong in the store.
void LoginNotCompleted(Request& request, const std::exception& error) {
  Log::Error("{}: login failed: {}", request.PeerText(), error.what());
  request.Reply(kLoginFailedCommand, "The server could not complete the login.", "");
}

void RegistrationNotCompleted(Request& request, const std::exception& error) {
  Log::Error("{}: registration failed: {}", request.PeerText(), error.what());
  RefuseRegistration(request, kRegistrationFailed);
}

}  // namespace

// Every command is open to anyone, since each can come before a sign-in.
void LoginService::Register(Dispatcher& dispatcher) {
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
  // The offer depends on the peer address and is kept on the session, where Login and LogOut
  // consult it.
  session.ntAuthOffered = m_context.config.OffersNtAuth(request.PeerAddress());
  ServerSettings settings;
  settings.Add(kUseNtAuthSetting, TruthText(session.ntAuthOffered));
  settings.Add(kRegistrationSetting, TruthText(m_context.config.registration));
  settings.Add(kServerVersionSetting, ServerVersion());
  settings.Add(kParameterEscapesSetting, TruthText(true));
  request.Reply(kInitEchoCommand, WriteServerSettings(settings), "");
}

void LoginService::Login(Request& request) {
  const CommandMessage& message = request.Message();
  // A new login replaces whoever was signed in on this connection.
  SignOut(request);

  const std::string_view param = message.RequestParam;
  const std::size_t slash = param.find('/');
  // "PC7/anna" gives workstation "PC7" and name "anna", and "anna" gives an empty workstation.
  // "PC7/" leaves the name empty and is refused below.
  const std::string computerName(slash == std::string_view::npos ? "" : param.substr(0, slash));
  const std::string name(slash == std::string_view::npos ? param : param.substr(slash + 1));
  if (name.empty()) {
    request.Reply(kLoginFailedCommand, "Please enter a user name.", "");
    return;
  }

  const std::string address = request.PeerAddress().to_string();
  // `locked` is the time left. One second is written "second" and any other count "seconds".
  if (auto locked = m_context.throttle.LockedFor(name, address, LoginThrottle::Clock::now())) {
    Log::Warn("{}: login for '{}' refused while it is locked", request.PeerText(), LogText(name));
    request.Reply(kLoginFailedCommand,
                  "Too many failed logins for this user. Try again in " +
                      std::to_string(locked->count()) +
                      (locked->count() == 1 ? " second." : " seconds."),
                  "");
    return;
  }

  struct Account {
    std::optional<UserRecord> user;
    /// For a name no one has, where registration is open.
    std::vector<std::string> openGroups{};
  };
  StoreThen(
      m_context.reads, request,
      [name, registrationGroups = m_context.config.registration
                                      ? m_context.config.registrationGroups
                                      : std::vector<std::string>()](Store& store) {
        Account account{store.FindUser(name)};
        // Registration groups are looked up only for a name no one has.
        if (!account.user) account.openGroups = OpenGroups(store, registrationGroups);
        return account;
      },
      [this, name, computerName](Request& found, const Account& account) {
        // An unknown name with no open groups falls through to VerifyPassword with an empty
        // account.
        if (!account.user && !account.openGroups.empty()) {
          found.Reply(kRegistrationRequiredCommand, "", WriteGroupList(account.openGroups));
          return;
        }
        // An empty password is identity sign-in, which only a client offered it may use.
        if (account.user && found.Message().RequestData.empty() && found.Session().ntAuthOffered) {
          SignIn(found, *account.user, computerName, true);
          return;
        }
        VerifyPassword(found, account.user, name, computerName);
      });
}

void LoginService::VerifyPassword(Request& request, const std::optional<UserRecord>& user,
                                  const std::string& name, const std::string& computerName) {
  // BeginCheck refuses while another check of the same name is running; the step passed last ends
  // it with EndCheck.
  if (!m_context.throttle.BeginCheck(name)) {
    Log::Warn("{}: login for '{}' refused while another is being checked", request.PeerText(),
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
        PasswordCheck check;
        // An accented password costs a second check below, so it does here too.
        if (!known) {
          PasswordHasher::VerifyAgainstStandIn(password, cost);
          if (Cp1252ToUtf8(password) != password)
            PasswordHasher::VerifyAgainstStandIn(password, cost);
          return check;
        }
        // The rehash is made only after a match, since only then is the password known to be
        // right.
        check.matches = PasswordHasher::Verify(hash, password);
        // A hash made at another cost is made again while the password is at hand, so a
        // change of the setting reaches every account that signs in.
        if (check.matches && PasswordHasher::NeedsRehash(hash, cost)) {
          check.newHash = PasswordHasher::Hash(password, cost);
        }
        // Earlier command lines hashed an accented password as the UTF-8 the operator typed,
        // which the client never sends; such a hash is made again from the client's form.
        const std::string typedForm = Cp1252ToUtf8(password);
        // The typed form is tried only when the plain check failed and converting the password
        // changes it.
        if (!check.matches && typedForm != password && PasswordHasher::Verify(hash, typedForm)) {
          check.matches = true;
          check.newHash = PasswordHasher::Hash(password, cost);
        }
        return check;
      },
      [this, user, name, computerName](Request& resumed, const PasswordCheck& check) {
        if (check.matches) {
          // `*user` is reached only on a match, and a match needs a known user.
          PasswordMatched(resumed, *user, check, computerName);
        } else {
          RefuseLogin(resumed, name);
        }
      },
      [this, name] { m_context.throttle.EndCheck(name); });
}

void LoginService::PasswordMatched(Request& request, const UserRecord& user,
                                   const PasswordCheck& check, const std::string& computerName) {
  // With no new hash the user signs in straight away. Otherwise the hash is committed first, and a
  // failed commit ends the login through LoginNotCompleted.
  if (!check.newHash) {
    SignIn(request, user, computerName, false);
    return;
  }
  StoreThen(
      m_context.commits, request,
      [name = user.name, hash = *check.newHash](Store& store) {
        store.SetPasswordHash(name, hash);
      },
      [this, user, computerName](Request& rehashed) {
        SignIn(rehashed, user, computerName, false);
      },
      &LoginNotCompleted);
}

void LoginService::SignIn(Request& request, const UserRecord& user, const std::string& computerName,
                          bool byIdentity) {
  struct Welcome {
    std::string permissions;
    std::string testList;
  };
  StoreThen(
      m_context.reads, request,
      [name = user.name, group = user.group](Store& store) {
        const auto found = store.FindGroup(group);
        // A group the store lacks gives empty permissions; the sign-in still goes on.
        return Welcome{found ? found->permissions : "", TestService::TestListFor(store, name)};
      },
      [this, user, computerName, byIdentity](Request& signing, const Welcome& welcome) {
        SessionState& session = signing.Session();
        // The session is filled only after the read succeeded, so a failed read leaves the
        // connection signed out.
        session.signedIn = true;
        session.signedInByIdentity = byIdentity;
        session.userName = user.name;
        session.group = user.group;
        session.permissions = welcome.permissions;
        session.computerName = computerName;
        m_logins.RecordSuccess(user.name);
        Log::Info("{}: {} signed in{} from workstation '{}'", signing.PeerText(), user.name,
                  byIdentity ? " by identity" : "", LogText(computerName));
        signing.Reply(kLoginSuccessCommand,
                      WriteLoginReply({user.group, user.name, welcome.permissions}),
                      welcome.testList);
        // The activity is reported after the reply, which the user manager's feed records as
        // "Signed in".
        m_context.activity.Reported(*signing.Sender(), ClientActivity::SignedIn);
      },
      byIdentity ? &ReplyFailed : &LoginNotCompleted);
}

void LoginService::RefuseLogin(Request& request, const std::string& name) {
  // The failure is recorded with the peer address and the current time.
  m_logins.RecordFailure(name, request.PeerAddress().to_string(), LoginThrottle::Clock::now());
  Log::Warn("{}: failed login for '{}'", request.PeerText(), LogText(name));
  request.Reply(kLoginFailedCommand, kInvalidLogin, "");
}

void LoginService::Registration(Request& request) {
  // Refusals come in this order: registration closed, already signed in, unreadable record, then
  // the first invalid field.
  if (!m_context.config.registration) {
    return RefuseRegistration(request, "This server does not allow registration.");
  }
  if (request.Session().signedIn) {
    return RefuseRegistration(request, "Please log out before registering.");
  }

  auto record = ReadRegistrationRecord(request.Message().RequestData);
  if (!record) return RefuseRegistration(request, "The registration could not be read.");
  for (const std::string& reason :
       {CheckUserName(record->name),
        CheckChosenPassword(record->password, m_context.config.minPasswordLength),
        CheckAlias(record->alias)}) {
    // The first failing field's reason is sent, with a period added.
    if (!reason.empty()) return RefuseRegistration(request, reason + ".");
  }

  struct Standing {
    std::vector<std::string> openGroups;
    bool taken = false;
  };
  StoreThen(
      m_context.reads, request,
      [name = record->name,
       registrationGroups = m_context.config.registrationGroups](Store& store) {
        // The open groups and whether the name is taken are read together in one store task.
        return Standing{OpenGroups(store, registrationGroups), store.FindUser(name).has_value()};
      },
      [this, record = *record](Request& found, const Standing& standing) {
        std::string group;
        for (const std::string& open : standing.openGroups) {
          // Group names are compared folded, and the store's spelling is kept. For example,
          // "students" matches the open group "Students", and the user joins "Students".
          if (FoldKey(open) == FoldKey(record.group)) group = open;
        }
        if (group.empty()) {
          return RefuseRegistration(found, "That group is not open for registration.");
        }
        // The group is checked before the name, so a taken name in a closed group is refused for
        // the group.
        if (standing.taken) return RefuseRegistration(found, "That user name is already taken.");
        AddRegisteredUser(found, record, group);
      });
}

void LoginService::AddRegisteredUser(Request& request, const RegistrationRecord& record,
                                     const std::string& group) {
  RunOnHashingPool(
      m_context, request,
      [password = record.password, cost = m_context.config.passwordCost] {
        return PasswordHasher::Hash(password, cost);
      },
      [this, record, group](Request& resumed, const std::optional<std::string>& hash) {
        // A hash that could not be made ends the registration with the general failure text.
        if (!hash) return RefuseRegistration(resumed, kRegistrationFailed);
        StoreThen(
            m_context.commits, resumed,
            [user = UserRecord{record.name, record.alias, group, *hash}](Store& store) {
              return store.AddUser(user);
            },
            [name = record.name, group](Request& added, StoreStatus status) {
              if (status == StoreStatus::Ok) {
                Log::Info("{}: registered {} in {}", added.PeerText(), name, group);
                added.Reply(kRegistrationSuccessCommand, name, "");
              } else if (status == StoreStatus::AlreadyExists) {
                // This covers a name taken between the read above and this commit.
                RefuseRegistration(added, "That user name is already taken.");
              } else {
                RefuseRegistration(added, kRegistrationFailed);
              }
            },
            &RegistrationNotCompleted);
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
    Log::Info("{}: {} logged out", request.PeerText(), session.userName);
  }
  SignOut(request);
  // A client in identity mode ends when the server closes the connection after its logout.
  if (session.ntAuthOffered) request.CloseAfterSending();
}

}  // namespace orvane::server
