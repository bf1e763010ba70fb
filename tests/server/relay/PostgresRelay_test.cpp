#include "server/relay/PostgresRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "server/relay/RelayDatabase.h"
#include "server/relay/RelayNotice.h"
#include "support/server/PostgresTestSchema.h"
#include "support/server/TemporaryFolder.h"
#include "support/server/UnixSocketProxy.h"

namespace orvane::server {
namespace {

using namespace std::chrono_literals;
using testing::PostgresTestSchema;

// Long enough for anything to arrive on a busy machine; only a fault waits this long.
constexpr std::chrono::seconds kPatience{30};

/// What a relay's handlers heard: a message, or that a process has stopped.
struct Heard {
  bool gone = false;
  std::string text;
  bool operator==(const Heard&) const = default;
};

/// One server process's side of the relay: the relay with an io thread of its own, as the
/// server runs it, and what its handlers heard, in order.
class RelayNode {
 public:
  /// Runs on the io thread after each message is recorded.
  using Reaction = std::function<void(PostgresRelay&, std::string_view payload)>;

  explicit RelayNode(const std::string& connectionString, Reaction reaction = {})
      : m_relay(std::make_unique<PostgresRelay>(
            connectionString,
            [this](std::function<void()> work) { asio::post(m_io, std::move(work)); })),
        m_id(m_relay->ProcessId()) {
    m_relay->OnMessage([this, reaction](std::string_view payload) {
      Record(false, std::string(payload));
      if (reaction) reaction(*m_relay, payload);
    });
    m_relay->OnProcessGone([this](const std::string& process) { Record(true, process); });
    m_relay->OnRejoined([this] { ++m_rejoins; });
    m_thread = std::thread([this] { m_io.run(); });
  }
  ~RelayNode() { Stop(); }
  RelayNode(const RelayNode&) = delete;
  RelayNode& operator=(const RelayNode&) = delete;

  const std::string& Id() const { return m_id; }

  void Publish(std::string payload) {
    asio::post(m_io, [this, payload = std::move(payload)] { m_relay->Publish(payload); });
  }

  /// Stops the relay on its io thread, as the server does, and then the thread.
  void Stop() {
    if (!m_thread.joinable()) return;
    asio::post(m_io, [this] {
      m_relay.reset();
      m_work.reset();
    });
    m_thread.join();
  }

  /// Publishes a probe of its own every second until one comes back: from then on the relay
  /// listens, and hears everything published after.
  bool WaitUntilListening() {
    std::unique_lock lock(m_mutex);
    const int first = m_probes;
    for (auto end = std::chrono::steady_clock::now() + kPatience;
         std::chrono::steady_clock::now() < end;) {
      Publish(kProbe + m_id + " " + std::to_string(m_probes++));
      if (m_changed.wait_for(lock, 1s, [&] { return m_probeHeard >= first; })) return true;
    }
    return false;
  }

  /// Waits until what it heard satisfies `done`.
  bool WaitFor(const std::function<bool(const std::vector<Heard>&)>& done) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kPatience, [&] { return done(m_heard); });
  }
  /// Waits until it heard `count` messages.
  bool WaitForMessages(std::size_t count) {
    return WaitFor([&](const std::vector<Heard>& heard) {
      return static_cast<std::size_t>(std::count_if(heard.begin(), heard.end(),
                                                    [](auto& one) { return !one.gone; })) >= count;
    });
  }

  std::vector<Heard> AllHeard() const {
    const std::lock_guard lock(m_mutex);
    return m_heard;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const Heard& one : AllHeard())
      if (!one.gone) messages.push_back(one.text);
    return messages;
  }
  /// How many times it was told it hears again after it could not.
  int Rejoins() const { return m_rejoins; }
  std::vector<std::string> GoneProcesses() const {
    std::vector<std::string> processes;
    for (const Heard& one : AllHeard())
      if (one.gone) processes.push_back(one.text);
    return processes;
  }

 private:
  static constexpr const char* kProbe = "probe ";

  void Record(bool gone, std::string text) {
    const std::lock_guard lock(m_mutex);
    if (!gone && text.starts_with(kProbe)) {
      // Only the probes of its own say it listens; no one's are recorded.
      const std::string own = std::string(kProbe) + m_id + " ";
      if (text.starts_with(own)) m_probeHeard = std::stoi(text.substr(own.size()));
    } else {
      m_heard.push_back({gone, std::move(text)});
    }
    m_changed.notify_all();
  }

  asio::io_context m_io;
  asio::executor_work_guard<asio::io_context::executor_type> m_work{m_io.get_executor()};
  std::unique_ptr<PostgresRelay> m_relay;
  const std::string m_id;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Heard> m_heard;
  int m_probes = 0;
  int m_probeHeard = -1;
  std::atomic<int> m_rejoins{0};
  std::thread m_thread;
};

/// A schema of the case's own in the test cluster: servers in it share one channel.
class PostgresRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PostgresTestSchema::ClusterUri().empty()) GTEST_SKIP() << PostgresTestSchema::kNoCluster;
    schema = std::make_unique<PostgresTestSchema>();
  }

  /// A node whose publisher's connection is named by `application` among the schema's.
  std::unique_ptr<RelayNode> Start(const std::string& application = "",
                                   RelayNode::Reaction reaction = {}) {
    return std::make_unique<RelayNode>(schema->Uri(application), std::move(reaction));
  }

  /// Starts `count` nodes and waits until each listens.
  std::vector<std::unique_ptr<RelayNode>> StartListening(int count) {
    std::vector<std::unique_ptr<RelayNode>> nodes;
    for (int index = 0; index < count; ++index) nodes.push_back(Start("-" + std::to_string(index)));
    for (auto& node : nodes) EXPECT_TRUE(node->WaitUntilListening());
    return nodes;
  }

  /// Asks `done` every few milliseconds until it holds; false if it never does.
  static bool Eventually(const std::function<bool()>& done) {
    for (const auto end = std::chrono::steady_clock::now() + kPatience; !done();) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  std::int64_t Number(std::string_view sql, const PostgresParameters& parameters = {}) {
    return schema->Admin().Run(sql, parameters).Integer(0, 0);
  }

  /// Ends the server side of `node`'s listening connection and waits until it is gone.
  void DropListener(const RelayNode& node) {
    EXPECT_EQ(Number("SELECT count(pg_terminate_backend(pid, 60000)) FROM pg_stat_activity "
                     "WHERE split_part(application_name, ' ', 2) = convert_from($1, 'UTF8')",
                     PostgresParameters().Bytes(node.Id())),
              1);
  }

  std::unique_ptr<PostgresTestSchema> schema;
};

// Those that publish in `messages`, in the order they appear there.
std::vector<std::string> From(const std::vector<std::string>& messages, const std::string& prefix) {
  std::vector<std::string> from;
  std::copy_if(messages.begin(), messages.end(), std::back_inserter(from),
               [&](const std::string& message) { return message.starts_with(prefix); });
  return from;
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> messages;
  for (int index = 0; index < count; ++index) messages.push_back(prefix + std::to_string(index));
  return messages;
}

TEST_F(PostgresRelayTest, EveryRelayHearsEveryMessageItsOwnIncludedInOneOrder) {
  constexpr int kEach = 100;
  auto nodes = StartListening(2);
  // The third answers a message of the second's from its handler, as a service does.
  nodes.push_back(Start("-2", [](PostgresRelay& relay, std::string_view payload) {
    if (payload == "1:50") relay.Publish("answer to 1:50");
  }));
  ASSERT_TRUE(nodes[2]->WaitUntilListening());

  for (int index = 0; index < kEach; ++index) {
    for (std::size_t node = 0; node < nodes.size(); ++node)
      nodes[node]->Publish(std::to_string(node) + ":" + std::to_string(index));
  }
  const std::size_t total = nodes.size() * kEach + 1;
  for (auto& node : nodes) ASSERT_TRUE(node->WaitForMessages(total));

  const std::vector<std::string> order = nodes[0]->Messages();
  ASSERT_EQ(order.size(), total);
  for (auto& node : nodes) EXPECT_EQ(node->Messages(), order);
  for (std::size_t node = 0; node < nodes.size(); ++node) {
    const std::string prefix = std::to_string(node) + ":";
    EXPECT_EQ(From(order, prefix), Numbered(prefix, kEach));
  }
  EXPECT_LT(std::find(order.begin(), order.end(), "1:50"),
            std::find(order.begin(), order.end(), "answer to 1:50"));
}

TEST_F(PostgresRelayTest, LongAndBinaryPayloadsArriveWholeInTheirPlace) {
  std::mt19937 random(7);
  std::string noise(100'000, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::vector<std::string> payloads{"before",
                                    noise,
                                    std::string(1, '\0'),
                                    "\xc3\x28 not UTF-8 \xff\xfe",
                                    "",
                                    std::string(100'000, '\0')};
  // Around the longest message a notification holds itself.
  for (std::size_t size = 5900; size <= 6050; size += 10)
    payloads.push_back(std::string(size, 'x'));
  payloads.push_back(std::string(3'000'000, 'y'));
  payloads.push_back("after");

  auto nodes = StartListening(2);
  for (const std::string& payload : payloads) nodes[0]->Publish(payload);
  for (auto& node : nodes) {
    ASSERT_TRUE(node->WaitForMessages(payloads.size()));
    EXPECT_TRUE(node->Messages() == payloads);
  }

  // Stored messages are deleted once they are a minute old.
  EXPECT_GE(Number("SELECT count(*) FROM relay_messages"), 3);
  schema->Admin().Execute("UPDATE relay_messages SET at = now() - interval '61 seconds'");
  EXPECT_TRUE(Eventually([&] { return Number("SELECT count(*) FROM relay_messages") == 0; }));
}

TEST_F(PostgresRelayTest, ANotificationThatCameWhileAStoredMessageWasReadIsHeardAtOnce) {
  auto nodes = StartListening(2);
  // The test writes on the relay's channel itself: a stored message whose row the listeners
  // cannot read until the test lets them, and a short one committed meanwhile. PostgreSQL sends
  // a listener the short one's notification with the answer to its read, so the listener holds
  // it already when it looks at its socket again, where nothing more will come. Both come in
  // the name of a running relay, with numbers past its own, so no notice follows them (the
  // publishers would report a sender that does not run).
  PostgresConnection& writer = schema->Admin();
  const auto notify = [&](RelayNotice::Kind kind, std::uint64_t sequence, std::string body) {
    const RelayNotice notice{kind, nodes[1]->Id(), 1'000'000 + sequence, std::move(body)};
    writer.Run(relay_database::kNotify, PostgresParameters().Bytes(*notice.Text()));
  };
  const std::int64_t row =
      writer.Run(relay_database::kStoreMessage, PostgresParameters().Bytes("stored")).Integer(0, 0);
  PostgresConnection locker(schema->Uri());
  locker.Begin();
  locker.Execute("LOCK TABLE relay_messages IN ACCESS EXCLUSIVE MODE");
  notify(RelayNotice::Kind::Stored, 1, std::to_string(row));
  const auto waitingReaders = [&] {
    return Number(
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
        "split_part(application_name, ' ', 2) IN (convert_from($1, 'UTF8'), "
        "convert_from($2, 'UTF8'))",
        PostgresParameters().Bytes(nodes[0]->Id()).Bytes(nodes[1]->Id()));
  };
  ASSERT_TRUE(Eventually([&] { return waitingReaders() == 2; }));
  notify(RelayNotice::Kind::Message, 2, "short");
  locker.Rollback();

  for (auto& node : nodes) {
    ASSERT_TRUE(node->WaitForMessages(2));
    EXPECT_EQ(node->Messages(), (std::vector<std::string>{"stored", "short"}));
  }
}

/// Which of a relay's connections the database server ends.
enum class Dropped { Listener, Publisher };

class PostgresRelayDropTest : public PostgresRelayTest,
                              public ::testing::WithParamInterface<Dropped> {};

TEST_P(PostgresRelayDropTest, ARelayWhoseConnectionIsEndedGoesOnHearingAndSending) {
  auto nodes = StartListening(2);
  RelayNode& dropped = *nodes[0];
  if (GetParam() == Dropped::Listener) {
    DropListener(dropped);
  } else {
    schema->DropConnections("-0");
  }
  // What it publishes now goes out once its connection is back.
  for (const std::string& message : Numbered("a", 20)) dropped.Publish(message);
  ASSERT_TRUE(dropped.WaitUntilListening());
  for (const std::string& message : Numbered("b", 20)) nodes[1]->Publish(message);

  for (auto& node : nodes) {
    ASSERT_TRUE(node->WaitFor([](const std::vector<Heard>& heard) {
      return std::find(heard.begin(), heard.end(), Heard{false, "b19"}) != heard.end();
    }));
  }
  // Its own messages published before it listened again may be lost to it alone; the others'
  // after it listens are not, and come in the one order.
  const std::vector<std::string> other = nodes[1]->Messages();
  EXPECT_EQ(From(other, "a"), Numbered("a", 20));
  EXPECT_EQ(From(other, "b"), Numbered("b", 20));
  std::vector<std::string> own = dropped.Messages();
  own.erase(own.begin(), std::find(own.begin(), own.end(), "b0"));
  EXPECT_EQ(own,
            std::vector<std::string>(std::find(other.begin(), other.end(), "b0"), other.end()));
  // The other may have taken it for stopped; it is never told so of itself, but it is told
  // that it hears again, so its services can set right what it missed.
  for (const std::string& process : dropped.GoneProcesses()) EXPECT_NE(process, dropped.Id());
  if (GetParam() == Dropped::Listener) {
    EXPECT_GE(dropped.Rejoins(), 1);
  }
  EXPECT_EQ(nodes[1]->Rejoins(), 0);
}

INSTANTIATE_TEST_SUITE_P(, PostgresRelayDropTest,
                         ::testing::Values(Dropped::Listener, Dropped::Publisher),
                         [](const auto& info) {
                           return info.param == Dropped::Listener ? "Listener" : "Publisher";
                         });

TEST_F(PostgresRelayTest, WhatIsPublishedWhileTheDatabaseCannotBeReachedGoesOutOnceItCan) {
  // The first node reaches the cluster's socket through a proxy that the test cuts.
  const std::string cluster = PostgresTestSchema::ClusterUri();
  const auto setting = [&](const std::string& name) {
    const std::size_t start = cluster.find(name + "=") + name.size() + 1;
    return cluster.substr(start, cluster.find('&', start) - start);
  };
  testing::TemporaryFolder folder;
  const std::string socketName = "/.s.PGSQL." + setting("port");
  testing::UnixSocketProxy proxy(folder.Path().string() + socketName, setting("host") + socketName);
  RelayNode cut(schema->Uri("-cut") + "&host=" + folder.Path().string());
  auto direct = Start("-direct");
  ASSERT_TRUE(cut.WaitUntilListening());
  ASSERT_TRUE(direct->WaitUntilListening());

  proxy.Cut();
  for (const std::string& message : Numbered("queued ", 50)) cut.Publish(message);
  direct->Publish("unheard by the cut one");
  ASSERT_TRUE(direct->WaitForMessages(1));
  proxy.Restore();

  const std::vector<std::string> queued = Numbered("queued ", 50);
  ASSERT_TRUE(cut.WaitForMessages(queued.size()));
  ASSERT_TRUE(direct->WaitForMessages(queued.size() + 1));
  // It listens again before it sends, so it hears its own; what was relayed meanwhile is lost
  // to it, and nothing else.
  EXPECT_EQ(cut.Messages(), queued);
  std::vector<std::string> heard = direct->Messages();
  EXPECT_EQ(heard.front(), "unheard by the cut one");
  EXPECT_EQ(std::vector<std::string>(heard.begin() + 1, heard.end()), queued);
  for (const std::string& process : cut.GoneProcesses()) EXPECT_NE(process, cut.Id());

  // Stopping while the database cannot be reached does not wait for it.
  proxy.Cut();
  cut.Publish("never sent");
  cut.Stop();
}

TEST_F(PostgresRelayTest, AStoppedRelayIsReportedToTheOthersAfterItsLastMessages) {
  auto nodes = StartListening(3);
  nodes[2]->Publish("last words");
  const std::string stopped = nodes[2]->Id();
  nodes[2]->Stop();

  for (std::size_t index = 0; index < 2; ++index) {
    ASSERT_TRUE(nodes[index]->WaitFor([&](const std::vector<Heard>& heard) {
      return std::find(heard.begin(), heard.end(), Heard{true, stopped}) != heard.end();
    }));
    const std::vector<Heard> heard = nodes[index]->AllHeard();
    EXPECT_LT(std::find(heard.begin(), heard.end(), Heard{false, "last words"}),
              std::find(heard.begin(), heard.end(), Heard{true, stopped}));
    // No one else, the running one least of all, is taken for stopped.
    for (const std::string& process : nodes[index]->GoneProcesses()) EXPECT_EQ(process, stopped);
  }
}

TEST_F(PostgresRelayTest, AHandlerThatThrowsDoesNotStopTheNextMessage) {
  auto node = Start("", [](PostgresRelay&, std::string_view payload) {
    if (payload == "bad") throw std::runtime_error("cannot handle it");
  });
  ASSERT_TRUE(node->WaitUntilListening());
  node->Publish("bad");
  node->Publish("good");
  ASSERT_TRUE(node->WaitForMessages(2));
  EXPECT_EQ(node->Messages(), (std::vector<std::string>{"bad", "good"}));
}

TEST(PostgresRelayUnreachableTest, ARelayThatNeverReachesTheDatabaseStopsAtOnce) {
  auto relay = std::make_unique<PostgresRelay>(
      "postgresql://orvane@/orvane?host=/nonexistent-orvane-relay-folder",
      [](std::function<void()>) { ADD_FAILURE() << "nothing can be heard"; });
  relay->Publish("waits");
  // Long enough for both threads to have failed and to pause before the next try, which is
  // where the stop must find them.
  std::this_thread::sleep_for(300ms);
  relay.reset();
}

}  // namespace
}  // namespace orvane::server
