#include "server/service/LoginService.h"

#include <spdlog/spdlog.h>

#include <asio/post.hpp>

#include "core/util/KeyedCollection.h"
#include "server/LogText.h"
#include "server/ServerVersion.h"
#include "server/net/Connection.h"
#include "server/security/PasswordHasher.h"
#include "server/service/AccountRules.h"

namespace orvane::server {
namespace {

constexpr const char* kInvalidLogin = "Invalid user name or password.";

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

struct RegistrationRecord {
  std::string name;
  std::string password;
  std::string alias;
  std::string group;
};

// The record is name,password,alias,group. Names, aliases and groups never hold a comma, but a
// password may, so the password is whatever lies between the first field and the last two.
std::optional<RegistrationRecord> ReadRegistration(std::string_view record) {
  const std::size_t first = record.find(',');
  const std::size_t last = record.rfind(',');
  if (first == std::string_view::npos || last == first) return std::nullopt;
  const std::size_t beforeLast = record.rfind(',', last - 1);
  if (beforeLast == first) return std::nullopt;
  return RegistrationRecord{
      std::string(record.substr(0, first)),
      std::string(record.substr(first + 1, beforeLast - first - 1)),
      std::string(record.substr(beforeLast + 1, last - beforeLast - 1)),
      std::string(record.substr(last + 1)),
  };
}

}  // namespace

void LoginService::Register(Dispatcher& dispatcher) {
  dispatcher.Add("Init", Access::Anyone,
                 [this](Connection& connection, const CommandMessage&) { Init(connection); });
  dispatcher.Add("Login", Access::Anyone,
                 [this](Connection& connection, const CommandMessage& message) {
                   Login(connection, message);
                 });
  dispatcher.Add("Login->Registration", Access::Anyone,
                 [this](Connection& connection, const CommandMessage& message) {
                   Registration(connection, message);
                 });
  dispatcher.Add("NOOP", Access::Anyone, [](Connection& connection, const CommandMessage&) {
    connection.Reply("NOOP->OK", "", "");
  });
  dispatcher.Add("LogOut", Access::Anyone,
                 [this](Connection& connection, const CommandMessage&) { LogOut(connection); });
}

void LoginService::Init(Connection& connection) {
  SessionState& session = connection.Session();
  session.ntAuthOffered = m_context.config.OffersNtAuth(connection.PeerAddress());
  const auto truth = [](bool value) { return value ? "True" : "False"; };
  connection.Reply("Init->Echo",
                   std::string("UseNTAuth=") + truth(session.ntAuthOffered) + "||Registration=" +
                       truth(m_context.config.registration) + "||ServerVersion=" + ServerVersion(),
                   "");
}

void LoginService::Login(Connection& connection, const CommandMessage& message) {
  SessionState& session = connection.Session();
  // A new login replaces whoever was signed in on this connection.
  session.SignOut();

  const std::string_view param = message.RequestParam;
  const std::size_t slash = param.find('/');
  const std::string computerName(slash == std::string_view::npos ? "" : param.substr(0, slash));
  const std::string name(slash == std::string_view::npos ? param : param.substr(slash + 1));
  if (name.empty()) {
    connection.Reply("Error->LoginFailed", "Please enter a user name.", "");
    return;
  }

  const auto now = LoginThrottle::Clock::now();
  if (auto locked = m_context.throttle.LockedFor(name, now)) {
    spdlog::warn("{}: login for '{}' refused while it is locked", connection.PeerText(),
                 LogText(name));
    connection.Reply("Error->LoginFailed",
                     "Too many failed logins for this user. Try again in " +
                         std::to_string(locked->count()) + " seconds.",
                     "");
    return;
  }

  auto user = m_context.store.FindUser(name);
  if (!user) {
    if (m_context.config.registration) {
      if (auto groups = OpenGroups(); !groups.empty()) {
        connection.Reply("Login->RegistrationRequired", "", Join(groups, ","));
        return;
      }
    }
    RefuseLogin(connection, name);
    return;
  }

  if (message.RequestData.empty()) {
    // An empty password is identity sign-in, which only a client offered it may use.
    if (session.ntAuthOffered) {
      SignIn(connection, *user, computerName, true);
    } else {
      RefuseLogin(connection, name);
    }
    return;
  }

  connection.Hold();
  m_context.hashing.Post([this, weak = connection.weak_from_this(), user = *user, computerName,
                          password = message.RequestData] {
    const bool matches = PasswordHasher::Verify(user.passwordHash, password);
    asio::post(m_context.io, [this, weak, user, computerName, matches] {
      auto connection = weak.lock();
      if (!connection || connection->IsClosed()) return;
      try {
        if (matches) {
          SignIn(*connection, user, computerName, false);
        } else {
          RefuseLogin(*connection, user.name);
        }
      } catch (const StoreError& error) {
        spdlog::error("{}: login failed: {}", connection->PeerText(), error.what());
        connection->Reply("Error->LoginFailed", "The server could not complete the login.", "");
      }
      connection->Resume();
    });
  });
}

void LoginService::SignIn(Connection& connection, const UserRecord& user,
                          const std::string& computerName, bool byIdentity) {
  auto group = m_context.store.FindGroup(user.group);
  const std::string permissions = group ? group->permissions : "";
  const std::string testList = m_tests.TestListFor(user.name);

  SessionState& session = connection.Session();
  session.signedIn = true;
  session.signedInByIdentity = byIdentity;
  session.userName = user.name;
  session.group = user.group;
  session.permissions = permissions;
  session.computerName = computerName;
  m_context.throttle.RecordSuccess(user.name);
  spdlog::info("{}: {} signed in{} from workstation '{}'", connection.PeerText(), user.name,
               byIdentity ? " by identity" : "", LogText(computerName));
  connection.Reply("Status->LoginSuccess", user.group + "|" + user.name + "|" + permissions,
                   testList);
}

void LoginService::RefuseLogin(Connection& connection, const std::string& name) {
  m_context.throttle.RecordFailure(name, LoginThrottle::Clock::now());
  spdlog::warn("{}: failed login for '{}'", connection.PeerText(), LogText(name));
  connection.Reply("Error->LoginFailed", kInvalidLogin, "");
}

std::vector<std::string> LoginService::OpenGroups() {
  std::vector<std::string> groups;
  for (const std::string& name : m_context.config.registrationGroups) {
    if (auto group = m_context.store.FindGroup(name)) groups.push_back(group->name);
  }
  return groups;
}

void LoginService::Registration(Connection& connection, const CommandMessage& message) {
  const auto refuse = [&connection](const std::string& reason) {
    connection.Reply("Error->Other", "", reason);
  };
  if (!m_context.config.registration) return refuse("This server does not allow registration.");
  if (connection.Session().signedIn) return refuse("Please log out before registering.");

  auto record = ReadRegistration(message.RequestData);
  if (!record) return refuse("The registration could not be read.");
  for (const std::string& reason :
       {CheckUserName(record->name), CheckPassword(record->password), CheckAlias(record->alias)}) {
    if (!reason.empty()) return refuse(reason + ".");
  }
  std::string group;
  for (const std::string& open : OpenGroups()) {
    if (FoldKey(open) == FoldKey(record->group)) group = open;
  }
  if (group.empty()) return refuse("That group is not open for registration.");
  if (m_context.store.FindUser(record->name)) return refuse("That user name is already taken.");

  connection.Hold();
  m_context.hashing.Post([this, weak = connection.weak_from_this(), record = *record, group] {
    auto hash = PasswordHasher::Hash(record.password);
    asio::post(m_context.io, [this, weak, record, group, hash] {
      auto connection = weak.lock();
      if (!connection || connection->IsClosed()) return;
      try {
        const StoreStatus status =
            hash ? m_context.store.AddUser({record.name, record.alias, group, *hash})
                 : StoreStatus::NotFound;
        if (status == StoreStatus::Ok) {
          spdlog::info("{}: registered {} in {}", connection->PeerText(), record.name, group);
          connection->Reply("Login->RegistrationSuccess", record.name, "");
        } else if (status == StoreStatus::AlreadyExists) {
          connection->Reply("Error->Other", "", "That user name is already taken.");
        } else {
          connection->Reply("Error->Other", "", "The registration could not be completed.");
        }
      } catch (const StoreError& error) {
        spdlog::error("{}: registration failed: {}", connection->PeerText(), error.what());
        connection->Reply("Error->Other", "", "The registration could not be completed.");
      }
      connection->Resume();
    });
  });
}

void LoginService::LogOut(Connection& connection) {
  SessionState& session = connection.Session();
  if (session.signedIn) {
    spdlog::info("{}: {} logged out", connection.PeerText(), session.userName);
  }
  session.SignOut();
  // A client in identity mode ends when the server closes the connection after its logout.
  if (session.ntAuthOffered) connection.CloseAfterSending();
}

}  // namespace orvane::server
