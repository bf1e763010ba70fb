/*
 * Keeps administrators' subscriptions to one test each and tells them of the takers of that test
 * on any process. The constructor ties the feed to local departures, which end subscriptions, and
 * to cluster-wide departures and activity, which move takers. m_takers remembers, per connection,
 * the test and name last reported, so Activity can tell an add from an update or a move. Listen
 * sends the present takers at once; later changes go out through Tell, which also forgets
 * subscribers who are gone or no longer staff.
 */
#include "server/service/admin/ServerViewFeed.h"

#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "core/util/TextValues.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

// A taker who is gone is named and nothing more.
TestProgressRecord NameOnly(const std::string& userName) {
  TestProgressRecord record;
  record.userName = userName;
  return record;
}

}  // namespace

// Subscribers are only this process's clients, so local departures end them; takers come from
// every process, so their departures and activity come from the cluster.
ServerViewFeed::ServerViewFeed(ServerContext& context, Cluster& cluster) : m_cluster(cluster) {
  context.clients.OnDeparture(
      [this](const ClientChannel& client) { m_subscribers.erase(&client); });
  cluster.clients.OnDeparture([this](const ClientChannel& client) { TakerDeparted(client); });
  cluster.clients.OnActivity(
      [this](const ClientChannel& client, ClientActivity what) { Activity(client, what); });
}

void ServerViewFeed::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kAdminListenTestCommand, Access::Administrator,
                 [this](Request& request) { Listen(request); });
  // Every process sends it to its own takers.
  m_cluster.routes.Add(kTestwideMessageCommand, Access::Administrator,
                       [this](Request& request) { TestwideMessage(request); });
}

void ServerViewFeed::Listen(Request& request) {
  const std::string& testId = request.Message().RequestParam;
  const ClientChannel* key = request.Sender().get();
  // The view ends its subscription with an empty test (and "-" as data).
  if (testId.empty()) {
    m_subscribers.erase(key);
    return;
  }
  // Subscribing again replaces the earlier test, so each administrator watches at most one test.
  m_subscribers[key] = Subscriber{request.Sender(), testId};
  // The first list comes from Takers, so clients whose test is already scored are left out of it.
  for (const auto& taker : Takers(testId)) {
    request.Reply(kAdminListenDataCommand, kFeedUserAddKind,
                  WriteTestProgressRecord(RecordOf(taker->Session())));
  }
  Log::Debug("{}: {} watches test '{}'", request.PeerText(), request.Session().userName,
             LogText(testId));
}

void ServerViewFeed::TestwideMessage(Request& request) {
  const CommandMessage& message = request.Message();
  if (message.RequestData.empty()) {
    request.Reply(kOtherErrorCommand, "", "The message is empty.");
    return;
  }
  // Every process runs this for the relayed command and tells only its own takers.
  const ClusterClients::Clients takers = Takers(message.RequestParam);
  for (const auto& taker : takers) taker->Reply(kSysMessageCommand, "", message.RequestData);
  // Only the process holding the sender logs the message and answers, so the sender gets a single
  // "ok" whatever the number of processes.
  if (!m_cluster.clients.IsLocal(*request.Sender())) return;
  Log::Info("{}: {} sends a message to the {} takers of test '{}'", request.PeerText(),
            request.Session().userName, takers.size(), LogText(message.RequestParam));
  request.Reply(kStatusOkCommand, "", "");
}

void ServerViewFeed::Activity(const ClientChannel& client, ClientActivity what) {
  const SessionState& session = client.Session();
  // A signed-out client counts as taking no test: its test id is empty.
  const Taker now{session.signedIn ? session.TakingTest() : std::string(), session.userName};
  const auto found = m_takers.find(&client);
  const bool reported = found != m_takers.end();
  // Same test under the same name: only an answered question is news, sent as an update; any other
  // activity sends nothing.
  if (reported && found->second.testId == now.testId && found->second.userName == now.userName) {
    if (what == ClientActivity::AnsweredQuestion) {
      Tell(now.testId, kFeedUserUpdateKind, RecordOf(session));
    }
    return;
  }
  // Otherwise the client changed test or name or stopped taking one. The old row goes first, then
  // the add. For example, moving from test A to B sends TakerLeft for A, then an add for B.
  if (reported) {
    const Taker left = found->second;
    m_takers.erase(found);
    TakerLeft(left);
  }
  // An empty test is not remembered, so a later TakerDeparted for this client sends nothing.
  if (!now.testId.empty()) {
    Tell(now.testId, kFeedUserAddKind, RecordOf(session));
    m_takers.emplace(&client, now);
  }
}

void ServerViewFeed::TakerDeparted(const ClientChannel& client) {
  const auto found = m_takers.find(&client);
  if (found == m_takers.end()) return;
  const Taker taker = found->second;
  m_takers.erase(found);
  TakerLeft(taker);
}

void ServerViewFeed::TakerLeft(const Taker& taker) {
  // The view has one row per user name: a user signed in twice keeps it while another of his
  // connections still takes the test, and it shows that one's progress.
  const std::string folded = FoldKey(taker.userName);
  // The leaving taker is already erased, so any match here is another connection. For example,
  // "Ann" on two connections in test T: the first to leave yields an update from the other, the
  // second a remove.
  for (const auto& [client, other] : m_takers) {
    if (other.testId == taker.testId && FoldKey(other.userName) == folded) {
      Tell(taker.testId, kFeedUserUpdateKind, RecordOf(client->Session()));
      return;
    }
  }
  Tell(taker.testId, kFeedUserRemoveKind, NameOnly(taker.userName));
}

ClusterClients::Clients ServerViewFeed::Takers(const std::string& testId) const {
  ClusterClients::Clients takers = m_cluster.clients.Taking(testId);
  std::erase_if(takers, [](const auto& taker) { return taker->Session().testScored; });
  return takers;
}

TestProgressRecord ServerViewFeed::RecordOf(const SessionState& session) {
  TestProgressRecord record = NameOnly(session.userName);
  // Without progress the record carries only the name.
  if (const auto& progress = session.lastProgress) {
    record.questionNumber = std::to_string(progress->position);
    record.statement = progress->statement;
    record.selectedOption = progress->answer;
    record.isCorrect = TruthText(progress->correct);
    record.weight = std::to_string(progress->weight);
  }
  return record;
}

void ServerViewFeed::Tell(const std::string& testId, const char* kind,
                          const TestProgressRecord& record) {
  std::string text;
  // The record is written lazily, at most once, and only when some subscriber watches this test;
  // erase returns the next entry, so iteration continues safely.
  for (auto entry = m_subscribers.begin(); entry != m_subscribers.end();) {
    auto client = entry->second.client.lock();
    // One who lost the administration permission since he subscribed hears no more.
    if (!client || client->IsClosed() || !client->Session().IsStaff()) {
      entry = m_subscribers.erase(entry);
      continue;
    }
    if (entry->second.testId == testId) {
      if (text.empty()) text = WriteTestProgressRecord(record);
      client->Reply(kAdminListenDataCommand, kind, text);
    }
    ++entry;
  }
}

}  // namespace orvane::server
