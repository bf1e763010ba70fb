#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/admin/UserManagerRecord.h"
#include "server/service/ActivityNotifier.h"
#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The user manager's feed. An administrator subscribes to the connected users, to every user,
/// or to the users whose name or alias holds a search text; each subscription first reports
/// every matching user, then each change of one user as it happens: he is added when he comes
/// to match, updated while he matches, removed when he no longer does or is deleted. Reports
/// are per user, so a change never sends the whole list again.
class UserManagerFeed {
 public:
  explicit UserManagerFeed(ServerContext& context);

  void Register(Dispatcher& dispatcher);

 private:
  enum class Filter { Connected, Everyone, Search };
  struct Subscriber {
    std::weak_ptr<ClientChannel> client;
    Filter filter = Filter::Everyone;
    std::string search;  ///< folded
    /// The users he has been told of and not told to remove, folded.
    std::unordered_set<std::string> listed;
  };

  void Listen(Request& request);
  void Activity(const ClientChannel& client, ClientActivity what);
  void Departed(const ClientChannel& client);
  void AccountChanged(const std::string& oldName, const std::string& newName);

  /// Tells every subscriber how the user stands now. `leaving` is a connection of his that no
  /// longer counts (it is signing out or disconnecting).
  void Report(const std::string& userName, const ClientChannel* leaving = nullptr);
  /// Tells those who listed the user under this name that he is gone.
  void ReportRemoved(const std::string& userName);
  /// The user as the feed reports him; `connection` is his first connection, if any.
  UserManagerRecord RecordOf(const UserRecord& user, const ClientChannel* connection);
  static bool Matches(const Subscriber& subscriber, const UserRecord& user, bool connected);
  /// Visits the subscribers who may still watch, forgetting the others (gone, or no longer
  /// administrators).
  void ForEachSubscriber(
      const std::function<void(ClientChannel& client, Subscriber& subscriber)>& visit);

  ServerContext& m_context;
  std::unordered_map<const ClientChannel*, Subscriber> m_subscribers;
  /// What each user did last, by folded name.
  std::unordered_map<std::string, std::string> m_lastActions;
};

}  // namespace orvane::server
