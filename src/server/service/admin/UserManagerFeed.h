#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/admin/UserManagerRecord.h"
#include "server/service/clients/ActivityNotifier.h"
#include "server/service/cluster/ClusterClients.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The user manager's feed. An administrator subscribes to the connected users, to every user,
/// or to the users whose name or alias holds a search text; each subscription first reports
/// every matching user, then each change of one user as it happens: he is added when he comes
/// to match, updated while he matches, removed when he no longer does or is deleted. Reports
/// are per user, so a change never sends the whole list again.
///
/// The accounts and scores a report shows are read through the context's `reads` queue, and
/// everything the feed sends waits its turn there: what the io thread knows of a user (his
/// connection, his last action) is taken when something happens, and the reports go out in
/// the order things happened, each after the list of a subscription asked for before it.
class UserManagerFeed {
 public:
  UserManagerFeed(ServerContext& context, ClusterClients& clients);

  void Register(Dispatcher& dispatcher);

 private:
  enum class Filter { Connected, Everyone, Search };
  /// Which users a subscription is about.
  struct Interest {
    Filter filter = Filter::Everyone;
    std::string search;  ///< folded
  };
  struct Subscriber {
    std::weak_ptr<ClientChannel> client;
    Interest interest;
    /// The users he has been told of and not told to remove: folded name, name as told.
    std::unordered_map<std::string, std::string> listed{};
    /// Whether his first list has gone out and he has not ended the subscription. Until then
    /// the reports of what happened before he asked for it are not his: the list shows it.
    bool listening = false;
  };
  /// What the io thread knows of a user at one moment: his first connection, if any, and what
  /// he did last.
  struct Presence {
    bool active = false;
    std::string test;
    std::string question;
    std::string lastAction;
  };
  /// What the store knows of a user.
  struct Account {
    UserRecord user;
    std::size_t scores = 0;
  };

  void Listen(Request& request);
  void Activity(const ClientChannel& client, ClientActivity what);
  void Departed(const ClientChannel& client);
  void AccountChanged(const std::string& oldName, const std::string& newName);

  /// Tells every subscriber how the user stands now, once his account is read.
  void Report(const std::string& userName);
  void SendReport(const std::string& userName, const Presence& presence,
                  const std::optional<Account>& account);
  /// Tells those who listed the user under this name that he is gone, after the reports before.
  void ReportRemoved(const std::string& userName);
  void SendRemoved(const std::string& userName);
  /// The user as the io thread sees him now; `connection` is his first connection, if any.
  Presence PresenceOf(const std::string& foldedName, const ClientChannel* connection) const;
  static UserManagerRecord RecordOf(const Account& account, const Presence& presence);
  static bool Matches(const Interest& interest, const UserRecord& user, bool connected);
  /// Visits the subscribers whose first list has gone out and who may still watch, forgetting
  /// the others who may not (gone, or no longer administrators).
  void ForEachListening(
      const std::function<void(ClientChannel& client, Subscriber& subscriber)>& visit);

  ServerContext& m_context;
  ClusterClients& m_clients;
  /// This process's administrators watching the user manager.
  std::unordered_map<const ClientChannel*, Subscriber> m_subscribers;
  /// What each user did last, by folded name.
  std::unordered_map<std::string, std::string> m_lastActions;
};

}  // namespace orvane::server
