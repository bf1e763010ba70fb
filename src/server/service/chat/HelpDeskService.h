#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/chat/HelpDeskRecord.h"
#include "server/service/cluster/Cluster.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// The help-desk queue: test takers who asked for help, each in the queue of the test he is
/// taking, and the staff watching it. Subscribers are told every change as an "AddUser" or
/// "RemoveUser" record with the seconds waited; a new subscriber is told everyone waiting. A
/// user leaves the queue when staff answer him or when he departs. The queue is one for every
/// server process: who asks and who is answered is relayed, and each process keeps the queue
/// as it hears it and tells its own subscribers.
class HelpDeskService {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  /// The queue of a user who asks with no test open.
  static constexpr const char* kGeneralQueue = "General";

  HelpDeskService(ServerContext& context, Cluster& cluster,
                  Clock clock = std::chrono::steady_clock::now);

  void Register(Dispatcher& dispatcher);

 private:
  struct Waiting {
    /// Kept as long as he is in the queue.
    std::shared_ptr<ClusterMember> member;
    /// As he asked under it: the staff's lists know him by it.
    std::string userName;
    std::string alias;
    std::string queue;
    std::chrono::steady_clock::time_point since;
  };

  void Ask(Request& request);
  void HeardAsk(const RelayTopics::Fields& fields);
  void Connect(Request& request);
  void Answer(Request& request);
  void Departed(const ClientChannel& client);
  /// Tells a process that has just started who of this process's clients wait.
  void Republish() const;
  void Publish(const std::string& clusterName, const std::string& alias,
               const std::string& queue) const;

  /// Whether the user is in a queue already, letter case aside.
  bool IsWaiting(const std::string& userName) const;
  HelpDeskRecord RecordOf(const Waiting& waiting) const;
  void Announce(const char* kind, const Waiting& waiting) const;
  /// Takes the matching users out of the queue and tells the subscribers.
  void RemoveWhere(const std::function<bool(const Waiting& waiting)>& matches);

  ServerContext& m_context;
  Cluster& m_cluster;
  Clock m_clock;
  std::vector<Waiting> m_queue;  // in the order they asked
  /// This process's staff watching the queue.
  std::unordered_map<const ClientChannel*, std::weak_ptr<ClientChannel>> m_subscribers;
};

}  // namespace orvane::server
