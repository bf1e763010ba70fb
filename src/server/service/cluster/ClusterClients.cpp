/*
 * Keeps every process's view of the signed-in clients alike by publishing each local event and
 * changing members only when it is heard back from the relay. A local sign-in is named with this
 * process's prefix and a counter. It waits in m_arriving until its own arrival is heard, then
 * joins m_members with the next order number, which sets the first-signed-in-first order of every
 * query. Departures, a stopped process and a rejoin all end in Depart, which removes the member
 * before the listeners are told. A start is answered with rosters addressed to the starter and a
 * roster end, which lets the starter drop names that went unconfirmed.
 */
#include "server/service/cluster/ClusterClients.h"

#include <algorithm>

#include "core/util/KeyedCollection.h"

namespace orvane::server {
namespace {

// Topic names used alike by every process; a process hears its own publications too, and
// HeardArrival relies on that for its own sign-ins.
constexpr const char* kArrivalTopic = "arrive";
constexpr const char* kActivityTopic = "activity";
constexpr const char* kDepartureTopic = "depart";
constexpr const char* kAccountTopic = "account";
constexpr const char* kStartTopic = "start";
constexpr const char* kRosterTopic = "roster";
constexpr const char* kRosterEndTopic = "roster end";
/// A departure's second field when the connection closed.
constexpr const char* kDisconnected = "closed";
/// The fields of a sign-in before its relayed session: name, user, group, permissions and
/// computer.
constexpr std::size_t kSignInFields = 5;

// Lays out a sign-in as the five fixed fields in kSignInFields order, then the relayed session;
// HeardArrival reads them back at the same offsets, so both must change together. The relayed part
// is always written as SignedIn, whatever he did last.
RelayTopics::Fields SignInFields(const ClusterMember& member) {
  const SessionState& session = member.Session();
  RelayTopics::Fields fields{member.Name(), session.userName, session.group, session.permissions,
                             session.computerName};
  const RelayTopics::Fields relayed = RelayedSession::Of(session, ClientActivity::SignedIn).Write();
  fields.insert(fields.end(), relayed.begin(), relayed.end());
  return fields;
}

}  // namespace

// The subscriptions are made before the start is published so that this process hears its own
// start and the rosters that answer it.
ClusterClients::ClusterClients(RelayTopics& topics, ClientDirectory& directory,
                               ActivityNotifier& activity)
    : m_topics(topics), m_directory(directory), m_namePrefix(topics.Relay().ProcessId() + ".") {
  activity.OnClientActivity(
      [this](const ClientChannel& client, ClientActivity what) { LocalActivity(client, what); });
  activity.OnAccountChange([this](const std::string& oldName, const std::string& newName,
                                  const ActivityNotifier::AccountGroup& group) {
    // Old name, new name, group and permissions: HeardAccountChange drops anything with fewer than
    // four fields.
    m_topics.Publish(kAccountTopic, {oldName, newName, group.group, group.permissions});
  });
  directory.AfterDeparture([this](const ClientChannel& client) { Departed(client); });
  topics.Subscribe(kArrivalTopic,
                   [this](const RelayTopics::Fields& fields) { HeardArrival(fields, 0); });
  topics.Subscribe(kActivityTopic,
                   [this](const RelayTopics::Fields& fields) { HeardActivity(fields); });
  topics.Subscribe(kDepartureTopic,
                   [this](const RelayTopics::Fields& fields) { HeardDeparture(fields); });
  topics.Subscribe(kAccountTopic,
                   [this](const RelayTopics::Fields& fields) { HeardAccountChange(fields); });
  topics.Subscribe(kStartTopic, [this](const RelayTopics::Fields& fields) {
    if (!fields.empty()) HeardStart(fields.front());
  });
  topics.Subscribe(kRosterTopic,
                   [this](const RelayTopics::Fields& fields) { HeardRoster(fields); });
  topics.Subscribe(kRosterEndTopic,
                   [this](const RelayTopics::Fields& fields) { HeardRosterEnd(fields); });
  topics.Relay().OnProcessGone([this](const std::string& processId) { ProcessGone(processId); });
  topics.Relay().OnRejoined([this] { Rejoined(); });
  // The others, running already, tell a process that starts who their clients are.
  if (topics.Relay().Shared()) topics.Publish(kStartTopic, {topics.Relay().ProcessId()});
}

// Listeners are kept for the object's life, cannot be removed, and are called in the order they
// were added.
void ClusterClients::OnDeparture(DepartureListener listener) {
  m_departureListeners.push_back(std::move(listener));
}

void ClusterClients::OnActivity(ActivityNotifier::ClientListener listener) {
  m_activityListeners.push_back(std::move(listener));
}

void ClusterClients::OnAccountChange(ActivityNotifier::AccountListener listener) {
  m_accountListeners.push_back(std::move(listener));
}

void ClusterClients::OnProcessStarted(ProcessListener listener) {
  m_startListeners.push_back(std::move(listener));
}

void ClusterClients::OnRejoined(std::function<void()> listener) {
  m_rejoinListeners.push_back(std::move(listener));
}

void ClusterClients::OnStartHeard(std::function<void()> listener) {
  m_ownStartListeners.push_back(std::move(listener));
}

void ClusterClients::OnRoster(std::function<void()> listener) {
  m_rosterListeners.push_back(std::move(listener));
}

// Both the asked name and each relayed session's name go through FoldKey, so "Ann" and "ANN"
// match.
ClusterClients::Clients ClusterClients::SignedInAs(std::string_view userName) const {
  const std::string folded = FoldKey(userName);
  return Where(
      [&folded](const SessionState& session) { return FoldKey(session.userName) == folded; });
}

ClusterClients::Clients ClusterClients::SignedIn() const {
  return Where([](const SessionState&) { return true; });
}

ClusterClients::Clients ClusterClients::Taking(std::string_view testId) const {
  return Where([testId](const SessionState& session) { return session.testId == testId; });
}

// A local sign-in still waiting in m_arriving is not found until its arrival is heard.
std::shared_ptr<ClusterMember> ClusterClients::Find(const std::string& name) const {
  const auto found = m_members.find(name);
  return found == m_members.end() ? nullptr : found->second.member;
}

// Looked up by connection address in m_local, so once Departed erases the entry the name is empty
// even while the member lives on.
std::string ClusterClients::NameOf(const ClientChannel& client) const {
  const auto local = m_local.find(&client);
  return local == m_local.end() ? std::string() : local->second->Name();
}

// Only a ClusterMember can pass; a plain connection is never local by this test, while a departed
// member of this process still is.
bool ClusterClients::IsLocal(const ClientChannel& client) const {
  const auto* member = dynamic_cast<const ClusterMember*>(&client);
  return member && member->Name().starts_with(m_namePrefix);
}

void ClusterClients::LocalActivity(const ClientChannel& client, ClientActivity what) {
  const auto local = m_local.find(&client);
  // A sign-in after the departure of the one before it on the connection; one reported again
  // while it lasts is only relayed as what he did.
  if (local == m_local.end()) {
    if (what == ClientActivity::SignedIn) SignedIn(client);
    return;
  }
  // The member's name, then the relayed session, which HeardActivity reads from index 1.
  RelayTopics::Fields fields{local->second->Name()};
  const RelayTopics::Fields relayed = RelayedSession::Of(client.Session(), what).Write();
  fields.insert(fields.end(), relayed.begin(), relayed.end());
  m_topics.Publish(kActivityTopic, fields);
}

// Without the directory's shared handle for the client nothing is relayed, and he stays out of
// m_local.
void ClusterClients::SignedIn(const ClientChannel& client) {
  std::shared_ptr<ClientChannel> connection = m_directory.Find(client);
  if (!connection) return;
  // The counter is never reused, so each name is unique in the cluster as long as process ids are.
  auto member = std::make_shared<ClusterMember>(m_namePrefix + std::to_string(m_nextSignIn++),
                                                client.Session(), client.PeerText(), connection);
  m_local[&client] = member;
  m_arriving[member->Name()] = member;
  m_topics.Publish(kArrivalTopic, SignInFields(*member));
}

void ClusterClients::Departed(const ClientChannel& client) {
  const auto local = m_local.find(&client);
  if (local == m_local.end()) return;
  const std::shared_ptr<ClusterMember> member = local->second;
  m_local.erase(local);
  // What the services send him until the others hear of it is no longer his connection's.
  member->Leave(client.IsClosed());
  // Anything but "closed" in the second field, or no second field, is read by HeardDeparture as
  // signing out.
  m_topics.Publish(kDepartureTopic, {member->Name(), client.IsClosed() ? kDisconnected : ""});
}

// Needs the five fixed fields and a readable session after them. An already held name is ignored,
// which makes a republished arrival harmless.
void ClusterClients::HeardArrival(const RelayTopics::Fields& fields, std::size_t first) {
  if (fields.size() < first + kSignInFields) return;
  const std::string& name = fields[first];
  const auto relayed = RelayedSession::Read(fields, first + kSignInFields);
  if (!relayed || m_members.contains(name)) return;
  std::shared_ptr<ClusterMember> member;
  // An own sign-in no longer in m_arriving departed before its arrival was heard, so it never
  // becomes a member here.
  if (name.starts_with(m_namePrefix)) {
    const auto arriving = m_arriving.find(name);
    if (arriving == m_arriving.end()) return;
    member = std::move(arriving->second);
    m_arriving.erase(arriving);
  } else {
    SessionState session;
    session.signedIn = true;
    session.userName = fields[first + 1];
    session.group = fields[first + 2];
    session.permissions = fields[first + 3];
    session.computerName = fields[first + 4];
    relayed->ApplyTo(session);
    // No connection; the peer text is the part before the first dot, e.g. "p2.3" gives "process
    // p2".
    member = std::make_shared<ClusterMember>(name, std::move(session),
                                             "process " + name.substr(0, name.find('.')));
  }
  // The order is the position among arrivals heard here, and Where sorts by it.
  m_members[name] = Entry{m_nextOrder++, member};
  Tell(*member, ClientActivity::SignedIn);
}

// Unknown names and unreadable sessions are dropped; the session is updated before the listeners
// are told, so they see the new state.
void ClusterClients::HeardActivity(const RelayTopics::Fields& fields) {
  if (fields.empty()) return;
  const auto found = m_members.find(fields.front());
  const auto relayed = RelayedSession::Read(fields, 1);
  if (found == m_members.end() || !relayed) return;
  const std::shared_ptr<ClusterMember> member = found->second.member;
  member->Show(*relayed);
  Tell(*member, relayed->what);
}

// Depart runs even for a name not held, so it also clears an own sign-in still waiting in
// m_arriving.
void ClusterClients::HeardDeparture(const RelayTopics::Fields& fields) {
  if (fields.empty()) return;
  const std::string& name = fields.front();
  if (const auto found = m_members.find(name); found != m_members.end()) {
    found->second.member->Leave(fields.size() > 1 && fields[1] == kDisconnected);
  }
  Depart(name);
}

void ClusterClients::HeardAccountChange(const RelayTopics::Fields& fields) {
  if (fields.size() < 4) return;
  const std::string& oldName = fields[0];
  const std::string& newName = fields[1];
  // Those signed in as the account go on under its new name and with its new group's
  // permissions, in every process and on their own connections alike, so that every process
  // decides the same for them and the next score is recorded for the account as it is now.
  if (!oldName.empty() && !newName.empty()) {
    for (const auto& member : SignedInAs(oldName)) {
      std::shared_ptr<ClientChannel> connection = member->Connection();
      for (SessionState* session :
           {&member->Session(), connection ? &connection->Session() : nullptr}) {
        if (!session) continue;
        session->userName = newName;
        // An empty group field changes only the name, keeping group and permissions.
        if (fields[2].empty()) continue;
        session->group = fields[2];
        session->permissions = fields[3];
      }
    }
  }
  // Listeners are told after the sessions change, and even when a name is empty.
  for (const auto& listener : m_accountListeners) listener(oldName, newName);
}

void ClusterClients::HeardStart(const std::string& processId) {
  if (processId == m_topics.Relay().ProcessId()) {
    // Hearing its own start resets what it knows: only itself counts as rostered until the others'
    // roster ends arrive.
    m_rostered = {processId};
    for (const auto& listener : m_ownStartListeners) listener();
    return;
  }
  // Only the sign-ins the others have heard of and that go on: one still arriving is heard
  // by the new process too, and one departing is gone for it already.
  for (const auto& [connection, member] : m_local) {
    if (!m_members.contains(member->Name())) continue;
    // The roster's first field is the process it is for, so HeardRoster reads the sign-in from
    // index 1.
    RelayTopics::Fields fields{processId};
    const RelayTopics::Fields signIn = SignInFields(*member);
    fields.insert(fields.end(), signIn.begin(), signIn.end());
    m_topics.Publish(kRosterTopic, fields);
  }
  // The process it is for, then this process's id, which the receiver uses as the prefix of the
  // names to check.
  m_topics.Publish(kRosterEndTopic, {processId, m_topics.Relay().ProcessId()});
  // Called after the roster is published, so what the services publish again comes after it in the
  // relay's order.
  for (const ProcessListener& listener : m_startListeners) listener(processId);
}

void ClusterClients::HeardRoster(const RelayTopics::Fields& fields) {
  // Only rosters addressed to this process count; a listed name is confirmed even when it is held
  // already.
  if (fields.size() < 2 || fields.front() != m_topics.Relay().ProcessId()) return;
  m_unconfirmed.erase(fields[1]);
  HeardArrival(fields, 1);
}

// E.g. unconfirmed {"p2.1", "p2.4", "p3.0"} and a roster from p2 that listed only p2.4: at p2's
// roster end p2.1 leaves as disconnected and departs, while p3.0 waits for p3.
void ClusterClients::HeardRosterEnd(const RelayTopics::Fields& fields) {
  if (fields.size() < 2 || fields.front() != m_topics.Relay().ProcessId()) return;
  const std::string prefix = fields[1] + ".";
  std::vector<std::string> departed;
  for (const std::string& name : m_unconfirmed) {
    if (name.starts_with(prefix)) departed.push_back(name);
  }
  // Names are collected first, because Depart and the erase change the sets being scanned.
  for (const std::string& name : departed) {
    m_unconfirmed.erase(name);
    if (const auto found = m_members.find(name); found != m_members.end()) {
      found->second.member->Leave(true);
    }
    Depart(name);
  }
  m_rostered.insert(fields[1]);
  for (const auto& listener : m_rosterListeners) listener();
}

void ClusterClients::Rejoined() {
  const std::string& processId = m_topics.Relay().ProcessId();
  // Every other process's member held now is doubted until its own process's roster lists it.
  m_unconfirmed.clear();
  for (const auto& [name, entry] : m_members) {
    if (!name.starts_with(m_namePrefix)) m_unconfirmed.insert(name);
  }
  // What it published just before it stopped hearing may have reached the others only. Of its
  // own sign-ins, one whose departure it missed is gone for it too.
  std::set<std::string> current;
  for (const auto& [connection, member] : m_local) current.insert(member->Name());
  std::vector<std::string> departed;
  for (const auto& [name, entry] : m_members) {
    if (name.starts_with(m_namePrefix) && !current.contains(name)) departed.push_back(name);
  }
  for (const std::string& name : departed) Depart(name);
  // The others may have taken this process for stopped and let its clients go, and it may have
  // missed the arrival of one of its own: each is told of again, and whoever holds him already
  // ignores it.
  for (const auto& [connection, member] : m_local) {
    m_topics.Publish(kArrivalTopic, SignInFields(*member));
  }
  // What came and went elsewhere meanwhile comes in the others' rosters.
  m_topics.Publish(kStartTopic, {processId});
  // ClusterRoutes publishes its requests marker from a rejoin listener, so that marker comes after
  // this start.
  for (const ProcessListener& listener : m_startListeners) listener(processId);
  for (const auto& listener : m_rejoinListeners) listener();
}

// Members are collected first, since Depart erases from m_members. The stopped process then counts
// as rostered, so HasRosterOf holds for it and the roster listeners are told.
void ClusterClients::ProcessGone(const std::string& processId) {
  const std::string prefix = processId + ".";
  std::vector<std::shared_ptr<ClusterMember>> gone;
  for (const auto& [name, entry] : m_members) {
    if (name.starts_with(prefix)) gone.push_back(entry.member);
  }
  for (const auto& member : gone) {
    member->Leave(true);
    Depart(member->Name());
  }
  m_rostered.insert(processId);
  for (const auto& listener : m_rosterListeners) listener();
}

void ClusterClients::Depart(const std::string& name) {
  // Erased here too, for an own sign-in departing before its arrival is heard.
  m_arriving.erase(name);
  const auto found = m_members.find(name);
  if (found == m_members.end()) return;
  // Kept until every listener has let him go, since they refer to him.
  const std::shared_ptr<ClusterMember> member = found->second.member;
  m_members.erase(found);
  for (const DepartureListener& listener : m_departureListeners) listener(*member);
}

void ClusterClients::Tell(const ClientChannel& client, ClientActivity what) const {
  for (const auto& listener : m_activityListeners) listener(client, what);
}

// m_members is ordered by name, so the matches are sorted by arrival order: e.g. "p2.0" with order
// 5 comes after "p1.9" with order 2.
ClusterClients::Clients ClusterClients::Where(
    const std::function<bool(const SessionState& session)>& matches) const {
  std::vector<const Entry*> found;
  for (const auto& [name, entry] : m_members) {
    if (matches(entry.member->Session())) found.push_back(&entry);
  }
  std::sort(found.begin(), found.end(),
            [](const Entry* left, const Entry* right) { return left->order < right->order; });
  Clients clients;
  for (const Entry* entry : found) clients.push_back(entry->member);
  return clients;
}

}  // namespace orvane::server
