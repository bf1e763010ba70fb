#include "server/service/cluster/ClusterRoutes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/relay/LocalRelay.h"
#include "server/service/cluster/ClusterClients.h"
#include "support/server/FakeClusterRelay.h"
#include "support/server/FakeRequest.h"

namespace orvane::server {
namespace {

using testing::FakeRelayHub;
using testing::FakeRequest;

/// One server process's part of the cluster, with one relayed request code whose handler
/// notes who asked, as this process knows him, and answers him.
struct Process {
  explicit Process(ClusterRelay& relay) : topics(relay) {
    routes.Add("Echo", Access::SignedIn, [this](Request& request) {
      heard.push_back(request.Session().userName + ":" + request.Message().RequestData);
      request.Reply("Echo->OK", relayName(), request.Message().RequestData);
    });
    clients.OnDeparture(
        [this](const ClientChannel& client) { departed.push_back(client.Session().userName); });
  }

  std::string relayName() { return topics.Relay().ProcessId(); }

  /// A client of this process signs in as `user`.
  void SignIn(FakeRequest& client, const std::string& user) {
    directory.Connected(client.Sender());
    client.Session().signedIn = true;
    client.Session().userName = user;
    activity.Reported(*client.Sender(), ClientActivity::SignedIn);
  }

  void Send(FakeRequest& client, const std::string& data) {
    Request request = client.Make("Echo", "", data);
    dispatcher.Dispatch(request);
  }

  RelayTopics topics;
  ClientDirectory directory;
  ActivityNotifier activity;
  Dispatcher dispatcher;
  ClusterClients clients{topics, directory, activity};
  ClusterRoutes routes{topics, clients, dispatcher};
  std::vector<std::string> heard;
  std::vector<std::string> departed;
};

class ClusterRoutesTest : public ::testing::Test {
 protected:
  FakeRelayHub hub;
  Process first{hub.Join()};
  Process second{hub.Join()};
};

// Every process runs the handler for every request in one order, and only the sender's own
// process answers him: elsewhere he is a client of another process.
TEST_F(ClusterRoutesTest, EveryProcessHearsEachRequestInOneOrderAndOnlyTheSendersAnswers) {
  FakeRequest alice;
  FakeRequest bob;
  first.SignIn(alice, "alice");
  second.SignIn(bob, "bob");
  hub.Deliver();
  ASSERT_EQ(second.clients.SignedInAs("ALICE").size(), 1u);
  EXPECT_EQ(second.clients.SignedInAs("alice").front()->PeerText(), "process p1");

  first.Send(alice, "one");
  second.Send(bob, "two");
  first.Send(alice, "three");
  // Held until his own process has heard it, so nothing of his overtakes it.
  EXPECT_TRUE(alice.Held());
  EXPECT_TRUE(alice.Replies().empty());
  hub.Deliver();
  const std::vector<std::string> order{"alice:one", "bob:two", "alice:three"};
  EXPECT_EQ(first.heard, order);
  EXPECT_EQ(second.heard, order);
  EXPECT_FALSE(alice.Held());
  ASSERT_EQ(alice.Replies().size(), 2u);
  EXPECT_EQ(alice.Replies()[0].RequestParam, "p1");
  ASSERT_EQ(bob.Replies().size(), 1u);
  EXPECT_EQ(bob.Replies()[0].RequestParam, "p2");
}

TEST_F(ClusterRoutesTest, ADepartureAndAStoppedProcessReachEveryProcess) {
  FakeRequest alice;
  FakeRequest bob;
  FakeRequest carol;
  first.SignIn(alice, "alice");
  first.SignIn(carol, "carol");
  second.SignIn(bob, "bob");
  hub.Deliver();

  first.Send(alice, "last words");
  first.directory.Disconnected(*alice.Sender());
  // Heard before his departure everywhere, since it was relayed before it.
  hub.Deliver();
  EXPECT_EQ(second.heard, (std::vector<std::string>{"alice:last words"}));
  EXPECT_EQ(first.departed, (std::vector<std::string>{"alice"}));
  EXPECT_EQ(second.departed, (std::vector<std::string>{"alice"}));
  EXPECT_TRUE(second.clients.SignedInAs("alice").empty());

  // The first process stops: the second lets its clients go, and keeps its own.
  hub.Stop(hub.Join());  // a process nobody knew: nothing changes
  hub.Stop(static_cast<FakeRelayHub::Relay&>(first.topics.Relay()));
  EXPECT_EQ(second.departed, (std::vector<std::string>{"alice", "carol"}));
  EXPECT_EQ(second.clients.SignedInAs("bob").size(), 1u);
}

// What a stopped process sent before it stopped, heard after the others let its clients go,
// runs nowhere: its sender is gone for every process alike.
TEST_F(ClusterRoutesTest, ARequestHeardAfterItsSendersProcessStoppedRunsNowhere) {
  FakeRequest alice;
  first.SignIn(alice, "alice");
  hub.Deliver();
  first.Send(alice, "late");
  hub.Stop(static_cast<FakeRelayHub::Relay&>(first.topics.Relay()));
  hub.Deliver();
  EXPECT_TRUE(second.heard.empty());
  EXPECT_EQ(second.departed, (std::vector<std::string>{"alice"}));
}

// A sender who signs out and in again before his request is heard had it relayed under his
// earlier sign-in, which it is run for; his later requests are let through all the same.
TEST_F(ClusterRoutesTest, ASenderWhoSignsInAgainMeanwhileIsLetThrough) {
  FakeRequest alice;
  first.SignIn(alice, "alice");
  hub.Deliver();
  first.Send(alice, "before");
  first.directory.SignedOut(*alice.Sender());
  first.SignIn(alice, "alice");
  first.Send(alice, "after");
  hub.Deliver();
  const std::vector<std::string> order{"alice:before", "alice:after"};
  EXPECT_EQ(first.heard, order);
  EXPECT_EQ(second.heard, order);
  EXPECT_FALSE(alice.Held());
  EXPECT_EQ(second.clients.SignedInAs("alice").size(), 1u);
}

// The connection has moved on before the others hear of it: signed out and in as bob. Every
// process still sees alice's sign-in as it was until its departure is heard, and what is sent
// to her meanwhile never reaches bob.
TEST_F(ClusterRoutesTest, ASignInIsSeenAsRelayedWhateverItsConnectionDidSince) {
  FakeRequest carol;
  FakeRequest shared;
  second.SignIn(carol, "carol");
  first.SignIn(shared, "alice");
  hub.Deliver();
  first.directory.SignedOut(*shared.Sender());
  shared.Session().SignOut();
  first.SignIn(shared, "bob");
  // Until then a reply to her sign-in goes nowhere.
  const auto aliceOnFirst = first.clients.SignedInAs("alice");
  ASSERT_EQ(aliceOnFirst.size(), 1u);
  aliceOnFirst.front()->Reply("Echo->OK", "", "for alice");
  EXPECT_TRUE(shared.Replies().empty());

  hub.Deliver();
  EXPECT_EQ(first.departed, (std::vector<std::string>{"alice"}));
  EXPECT_EQ(second.departed, (std::vector<std::string>{"alice"}));
  for (Process* process : {&first, &second}) {
    EXPECT_TRUE(process->clients.SignedInAs("alice").empty());
    EXPECT_EQ(process->clients.SignedInAs("bob").size(), 1u);
  }
}

// The second process loses the relay for a while: the first takes it for stopped, and it
// misses a sign-in, a departure, its own request, and its own sign-in and departure sent just
// before. Once it hears again, both hold the same clients, and the sender of the lost request
// is let through.
TEST_F(ClusterRoutesTest, AProcessThatHearsAgainAfterALossSetsItsClientsRight) {
  FakeRequest alice;
  FakeRequest bob;
  FakeRequest carol;
  FakeRequest dave;
  FakeRequest erin;
  first.SignIn(alice, "alice");
  second.SignIn(bob, "bob");
  second.SignIn(erin, "erin");
  hub.Deliver();
  second.SignIn(dave, "dave");
  second.directory.Disconnected(*erin.Sender());
  auto& secondRelay = static_cast<FakeRelayHub::Relay&>(second.topics.Relay());
  hub.Drop(secondRelay);
  hub.Stop(secondRelay);
  first.SignIn(carol, "carol");
  first.directory.Disconnected(*alice.Sender());
  second.Send(bob, "lost");
  hub.Deliver();
  EXPECT_TRUE(first.clients.SignedInAs("bob").empty());
  EXPECT_TRUE(bob.Held());

  hub.Rejoin(secondRelay);
  hub.Deliver();
  for (Process* process : {&first, &second}) {
    for (const char* user : {"bob", "carol", "dave"}) {
      EXPECT_EQ(process->clients.SignedInAs(user).size(), 1u) << user;
    }
    EXPECT_TRUE(process->clients.SignedInAs("alice").empty());
    EXPECT_TRUE(process->clients.SignedInAs("erin").empty());
  }
  EXPECT_EQ(second.departed, (std::vector<std::string>{"erin", "alice"}));
  EXPECT_FALSE(bob.Held());
  // From here on every request is heard everywhere again.
  second.Send(bob, "heard");
  hub.Deliver();
  EXPECT_EQ(first.heard, (std::vector<std::string>{"bob:heard"}));
  EXPECT_EQ(second.heard, (std::vector<std::string>{"bob:heard"}));
}

// With a relay of its own, a lone process answers at once, as if nothing were relayed.
TEST(ClusterRoutesAloneTest, ALoneProcessAnswersAtOnce) {
  LocalRelay relay;
  Process alone(relay);
  FakeRequest alice;
  alone.SignIn(alice, "alice");
  alone.Send(alice, "hello");
  EXPECT_FALSE(alice.Held());
  ASSERT_EQ(alice.Replies().size(), 1u);
  EXPECT_EQ(alice.Replies()[0].RequestData, "hello");
  // A sender who never signed in has no name in the cluster and is not heard.
  FakeRequest stranger;
  alone.directory.Connected(stranger.Sender());
  Request request = stranger.Make("Echo", "", "who?");
  alone.dispatcher.Dispatch(request);
  EXPECT_TRUE(stranger.Replies().empty() || stranger.Replies()[0].RequestCC != "Echo->OK");
}

}  // namespace
}  // namespace orvane::server
