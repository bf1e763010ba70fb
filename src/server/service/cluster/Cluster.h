#pragma once

#include "server/service/cluster/ClusterClients.h"
#include "server/service/cluster/ClusterRoutes.h"
#include "server/service/cluster/RelayTopics.h"
#include "server/service/cluster/SharedLoginThrottle.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// What keeps the services' state alike in every server process on the database: the relay's
/// topics, every process's clients, the requests every process runs, and the failed logins
/// every process counts. Made before the services that use it.
struct Cluster {
  Cluster(ServerContext& context, Dispatcher& dispatcher)
      : topics(context.relay),
        clients(topics, context.clients, context.activity),
        routes(topics, clients, dispatcher),
        logins(topics, context.throttle) {}
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  RelayTopics topics;
  ClusterClients clients;
  ClusterRoutes routes;
  SharedLoginThrottle logins;
};

}  // namespace orvane::server
