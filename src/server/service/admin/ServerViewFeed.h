#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/admin/TestProgressRecord.h"
#include "server/service/clients/ActivityNotifier.h"
#include "server/service/cluster/Cluster.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// The server view of one test: an administrator subscribes to a test and hears of everyone
/// taking it on any server process, first all at once, then each taker's every question
/// ("Question#") as it comes, and his going when he scores, leaves the test, signs out or
/// disconnects. Administrators also send a message to everyone taking a test here. Each
/// process tells its own subscribers of every process's takers, as the cluster relays them.
class ServerViewFeed {
 public:
  ServerViewFeed(ServerContext& context, Cluster& cluster);

  void Register(Dispatcher& dispatcher);

 private:
  struct Subscriber {
    std::weak_ptr<ClientChannel> client;
    std::string testId;
  };
  /// The test a taker was last reported as taking, under the name he had then.
  struct Taker {
    std::string testId;
    std::string userName;
  };

  void Listen(Request& request);
  void TestwideMessage(Request& request);
  void Activity(const ClientChannel& client, ClientActivity what);
  void TakerDeparted(const ClientChannel& client);
  /// Tells the subscribers that the taker, already forgotten, no longer takes his test.
  void TakerLeft(const Taker& taker);

  /// The signed-in clients taking the test now: it is open and not yet scored.
  ClusterClients::Clients Takers(const std::string& testId) const;
  static TestProgressRecord RecordOf(const SessionState& session);
  /// Sends the report to the subscribers of the test, forgetting those gone meanwhile.
  void Tell(const std::string& testId, const char* kind, const TestProgressRecord& record);

  Cluster& m_cluster;
  /// This process's administrators watching a test.
  std::unordered_map<const ClientChannel*, Subscriber> m_subscribers;
  std::unordered_map<const ClientChannel*, Taker> m_takers;
};

}  // namespace orvane::server
