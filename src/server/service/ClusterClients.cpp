/*
 * Keeps one list of the signed-in clients of every server process in step by publishing local
 * sign-ins and departures on relay topics and acting only on what comes back from the relay. A
 * local sign-in gets a name made of the process prefix and a counter. It waits in m_arriving until
 * its own arrival message is heard, then moves into m_clients with the next order number. Arrivals
 * from other processes become RemoteClient entries. A heard departure, or the relay reporting that
 * a process is gone, drops entries and then calls each departure listener.
 */
#include "server/service/ClusterClients.h"

#include <algorithm>

#include "core/util/KeyedCollection.h"
#include "server/service/RemoteClient.h"

namespace orvane::server {
namespace {

// An arrival carries five fields in the order SignedIn publishes them and HeardArrival reads them:
// name, user name, group, permissions and computer name. A departure carries the name alone.
constexpr const char* kArrivalTopic = "arrive";
constexpr const char* kDepartureTopic = "depart";

}  // namespace

// With a process id of "p7" the prefix is "p7.", so this process's sign-ins are named "p7.0",
// "p7.1" and so on.
ClusterClients::ClusterClients(RelayTopics& topics, ClientDirectory& directory,
                               ActivityNotifier& activity)
    : m_topics(topics), m_directory(directory), m_namePrefix(topics.Relay().ProcessId() + ".") {
  // Only the SignedIn activity matters here; every other kind is ignored.
  activity.OnClientActivity([this](const ClientChannel& client, ClientActivity what) {
    if (what == ClientActivity::SignedIn) SignedIn(client);
  });
  // A connection that leaves the directory has its present sign-in, if any, published as departed.
  directory.OnDeparture([this](const ClientChannel& client) { Departed(client); });
  topics.Subscribe(kArrivalTopic,
                   [this](const RelayTopics::Fields& fields) { HeardArrival(fields); });
  topics.Subscribe(kDepartureTopic, [this](const RelayTopics::Fields& fields) {
    // A departure message with no fields is dropped.
    if (!fields.empty()) HeardDeparture(fields.front());
  });
  topics.Relay().OnProcessGone([this](const std::string& processId) { ProcessGone(processId); });
}

void ClusterClients::OnDeparture(DepartureListener listener) {
  m_listeners.push_back(std::move(listener));
}

// Scans every entry and compares case-folded user names, then sorts by the order number given when
// the arrival was heard. Every process hears arrivals in the relay's order, so each returns the
// same sequence.
ClusterClients::Clients ClusterClients::SignedInAs(std::string_view userName) const {
  const std::string folded = FoldKey(userName);
  std::vector<const Entry*> found;
  for (const auto& [name, entry] : m_clients) {
    if (FoldKey(entry.client->Session().userName) == folded) found.push_back(&entry);
  }
  std::sort(found.begin(), found.end(),
            [](const Entry* left, const Entry* right) { return left->order < right->order; });
  Clients clients;
  for (const Entry* entry : found) clients.push_back(entry->client);
  return clients;
}

// Only local sign-ins are named here. A remote client, or a local one whose departure has been
// published, gives an empty string.
std::string ClusterClients::NameOf(const ClientChannel& client) const {
  const auto local = m_localNames.find(&client);
  return local == m_localNames.end() ? std::string() : local->second;
}

std::shared_ptr<ClientChannel> ClusterClients::Find(const std::string& name) const {
  const auto found = m_clients.find(name);
  return found == m_clients.end() ? nullptr : found->second.client;
}

// Publishes nothing for a channel the directory no longer holds. The directory's shared pointer is
// what keeps the connection alive until its arrival is heard.
void ClusterClients::SignedIn(const ClientChannel& client) {
  std::shared_ptr<ClientChannel> connection = m_directory.Find(client);
  if (!connection) return;
  // A new sign-in on the same connection ended the one before it, whose departure is out.
  const std::string name = m_namePrefix + std::to_string(m_nextSignIn++);
  // Overwriting the entry replaces the earlier sign-in's name with the new one.
  m_localNames[&client] = name;
  // Parked under its name, because HeardArrival for this process's own names takes the connection
  // from here rather than building one from the fields.
  m_arriving[name] = std::move(connection);
  const SessionState& session = client.Session();
  m_topics.Publish(kArrivalTopic, {name, session.userName, session.group, session.permissions,
                                   session.computerName});
}

void ClusterClients::Departed(const ClientChannel& client) {
  const auto local = m_localNames.find(&client);
  // A client that never signed in, or whose departure was already published, publishes nothing.
  if (local == m_localNames.end()) return;
  const std::string name = local->second;
  // Erased before publishing, so a second departure report for the same connection finds nothing
  // to publish.
  m_localNames.erase(local);
  m_topics.Publish(kDepartureTopic, {name});
}

void ClusterClients::HeardArrival(const RelayTopics::Fields& fields) {
  // A short message, or a name already in the list, is ignored, so an arrival heard twice adds the
  // client only once.
  if (fields.size() < 5 || m_clients.contains(fields[0])) return;
  const std::string& name = fields[0];
  std::shared_ptr<ClientChannel> client;
  // An arrival of this process's own prefix with no parked connection is dropped; HeardDeparture
  // erases the parked entry when the departure comes first.
  if (name.starts_with(m_namePrefix)) {
    const auto arriving = m_arriving.find(name);
    if (arriving == m_arriving.end()) return;
    client = std::move(arriving->second);
    m_arriving.erase(arriving);
  } else {
    SessionState session;
    session.signedIn = true;
    session.userName = fields[1];
    session.group = fields[2];
    session.permissions = fields[3];
    session.computerName = fields[4];
    // The process id is the part of the name before its first dot, so "p7.3" gives "p7"; a name
    // with no dot is used whole.
    client = std::make_shared<RemoteClient>(std::move(session), name.substr(0, name.find('.')));
  }
  // Each process counts up the same way as it hears the same messages, which is what keeps
  // SignedInAs orders identical across processes.
  m_clients[name] = Entry{m_nextOrder++, std::move(client)};
}

void ClusterClients::HeardDeparture(const std::string& name) {
  // Also forgets a parked local arrival, so an arrival heard after its own departure is not added.
  m_arriving.erase(name);
  const auto found = m_clients.find(name);
  if (found == m_clients.end()) return;
  // Kept until every listener has let him go, since they refer to him.
  const std::shared_ptr<ClientChannel> client = found->second.client;
  // Erased before the listeners run, so Find and SignedInAs called from a listener no longer
  // return him.
  m_clients.erase(found);
  for (const DepartureListener& listener : m_listeners) listener(*client);
}

void ClusterClients::ProcessGone(const std::string& processId) {
  // The dot keeps process "p1" from matching the names of process "p12".
  const std::string prefix = processId + ".";
  // Names are collected first because HeardDeparture erases from m_clients, which would break the
  // loop over it.
  std::vector<std::string> gone;
  for (const auto& [name, entry] : m_clients) {
    if (name.starts_with(prefix)) gone.push_back(name);
  }
  for (const std::string& name : gone) HeardDeparture(name);
}

}  // namespace orvane::server
