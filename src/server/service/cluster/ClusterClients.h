#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/service/clients/ActivityNotifier.h"
#include "server/service/clients/ClientDirectory.h"
#include "server/service/cluster/ClusterMember.h"
#include "server/service/cluster/RelayTopics.h"

namespace orvane::server {

/// Every signed-in client of every server process on the database, as the services whose state
/// is kept alike in all of them see him (the chat, the help-desk queue, the administrators'
/// feeds). A local client's sign-in, what he does and his departure are relayed, and each
/// process, this one included, applies it when it hears it: every process holds the same
/// ClusterMembers, with the same sessions, in the same order at the same point of the relay's
/// messages. A process that stops takes its clients with it; one that starts is told of the
/// others' clients, and one that hears the relay again after it could not tells the others of
/// its own and is told of theirs. Everything runs on the io thread.
///
/// A process that starts publishes "start"; every other process answers with a "roster" of its
/// members, ended by "roster end", and then tells its services (OnProcessStarted) to publish
/// again what they hold of them, such as the help desk's waiting users and the chat's channels.
/// A process that hears the relay again publishes its own members' arrivals again (the others
/// ignore those they hold), publishes "start", and lets go of each other process's members that
/// its "roster end" shows it no longer has.
class ClusterClients {
 public:
  using Clients = std::vector<std::shared_ptr<ClusterMember>>;
  using DepartureListener = std::function<void(const ClientChannel& client)>;
  using ProcessListener = std::function<void(const std::string& processId)>;

  ClusterClients(RelayTopics& topics, ClientDirectory& directory, ActivityNotifier& activity);

  /// Told, in the relay's order, that a sign-in is over: he signed out or in as someone else,
  /// lost his connection (then IsClosed holds), or his process stopped.
  void OnDeparture(DepartureListener listener);
  /// Told, in the relay's order, what a client did, his first sign-in included; his session
  /// shows it. A client a starting process is told of is reported as signed in.
  void OnActivity(ActivityNotifier::ClientListener listener);
  /// Told, in the relay's order, of an account change made by any process.
  void OnAccountChange(ActivityNotifier::AccountListener listener);
  /// Told that another process has started, once it has been told of this process's clients,
  /// or that this one hears the relay again, once the others have been told of them again:
  /// what a service holds of them alone is to be published again then.
  void OnProcessStarted(ProcessListener listener);
  /// Told that this process hears the relay again after it could not (see ClusterRelay), once
  /// it has set right what it holds of the clients.
  void OnRejoined(std::function<void()> listener);
  /// Told when this process hears its own start (after it started, or heard again): what the
  /// others publish for it from then on tells how things stand at this point of the order.
  void OnStartHeard(std::function<void()> listener);
  /// Told when another process's roster for this one is complete (or that process stopped).
  void OnRoster(std::function<void()> listener);
  /// Whether this process knows the process's clients since its own start: it heard the
  /// roster the process sent for it, or heard that it stopped.
  bool HasRosterOf(const std::string& processId) const { return m_rostered.contains(processId); }

  /// The clients signed in as this user (letter case ignored), first signed in first.
  Clients SignedInAs(std::string_view userName) const;
  /// Every client, first signed in first.
  Clients SignedIn() const;
  /// The clients whose open test is this one, first signed in first.
  Clients Taking(std::string_view testId) const;
  /// The client of that name, of this process or another; nullptr once he has departed.
  std::shared_ptr<ClusterMember> Find(const std::string& name) const;
  /// The cluster-wide name of the local client's present sign-in, as it is relayed; empty
  /// when he has none.
  std::string NameOf(const ClientChannel& client) const;
  /// Whether the client is a member of this process.
  bool IsLocal(const ClientChannel& client) const;

 private:
  struct Entry {
    std::uint64_t order;
    std::shared_ptr<ClusterMember> member;
  };

  void LocalActivity(const ClientChannel& client, ClientActivity what);
  void SignedIn(const ClientChannel& client);
  void Departed(const ClientChannel& client);
  void HeardArrival(const RelayTopics::Fields& fields, std::size_t first);
  void HeardActivity(const RelayTopics::Fields& fields);
  void HeardDeparture(const RelayTopics::Fields& fields);
  void HeardAccountChange(const RelayTopics::Fields& fields);
  void HeardStart(const std::string& processId);
  void HeardRoster(const RelayTopics::Fields& fields);
  void HeardRosterEnd(const RelayTopics::Fields& fields);
  void Rejoined();
  void ProcessGone(const std::string& processId);
  void Depart(const std::string& name);
  void Tell(const ClientChannel& client, ClientActivity what) const;
  Clients Where(const std::function<bool(const SessionState& session)>& matches) const;

  RelayTopics& m_topics;
  ClientDirectory& m_directory;
  std::string m_namePrefix;  // this process's id and a dot
  std::uint64_t m_nextSignIn = 0;
  std::uint64_t m_nextOrder = 0;
  /// Each local connection's present sign-in, from its start until its departure is published.
  std::unordered_map<const ClientChannel*, std::shared_ptr<ClusterMember>> m_local;
  /// Local sign-ins whose arrival is relayed but not yet heard.
  std::unordered_map<std::string, std::shared_ptr<ClusterMember>> m_arriving;
  std::map<std::string, Entry> m_members;  // by name
  std::vector<DepartureListener> m_departureListeners;
  std::vector<ActivityNotifier::ClientListener> m_activityListeners;
  std::vector<ActivityNotifier::AccountListener> m_accountListeners;
  std::vector<ProcessListener> m_startListeners;
  std::vector<std::function<void()>> m_rejoinListeners;
  std::vector<std::function<void()>> m_ownStartListeners;
  std::vector<std::function<void()>> m_rosterListeners;
  /// The processes whose rosters for this one were heard since its own start, and those heard
  /// to have stopped.
  std::set<std::string> m_rostered;
  /// The others' clients known when this process heard the relay again, until a roster of
  /// their process tells of them: those it leaves out departed meanwhile.
  std::set<std::string> m_unconfirmed;
};

}  // namespace orvane::server
