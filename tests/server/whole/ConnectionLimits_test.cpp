/*
 * Checks that the server closes connections that break its per-connection limits while other
 * clients stay served, and that clients within the limits are left alone. Each test seeds a
 * temporary SQLite file in the fixture's constructor, then starts a harness on that same file with
 * limits tuned in a ServerConfig. The parameterised suite pairs each limit setting with an abuse
 * that a signed-in or fresh client commits, and one shared test body checks every pair. The
 * remaining tests cover trickled bytes, slow password checks, per-address counting and a
 * well-behaved client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;
using testing::TestClient;
using namespace std::chrono_literals;

/// A headers frame under a given identifier, announcing this much data.
std::string Headers(int id, std::string_view code, std::size_t dataSize) {
  // Builds a raw frame whose PART count covers code, the blank line, the size and its line end:
  // "GetTest" with 10 gives 7 + 2 + 6 = 15.
  const std::string size = std::to_string(dataSize);
  return "<BEGIN HEADERS ID='c" + std::to_string(id) + "' PART='0->" +
         std::to_string(code.size() + size.size() + 6) + "'>\r\n" + std::string(code) + "\r\n\r\n" +
         size + "\r\n<END PACKET>\r\n";
}

/// The harness's database with a test of 1 MB that students may take.
class ConnectionLimitsTest : public ::testing::Test {
 protected:
  // Seeds the database before any harness exists, so every server started by Start already finds
  // the 1 MB test and its grant.
  ConnectionLimitsTest() {
    SqliteStore store(m_database);
    ServerHarness::Seed(store);
    store.PutTest({"big", "Large", std::string(1024 * 1024, 'x')});
    store.GrantTestToGroup("big", "Students");
  }

  ServerHarness Start(ServerConfig config) { return ServerHarness(std::move(config), m_database); }

 private:
  testing::TemporaryFolder m_folder;
  // Depends on m_folder being declared first, since members are initialised in declaration order.
  std::string m_database = m_folder.File("limits.db");
};

struct AbuseCase {
  const char* name;
  std::function<void(ConnectionLimits&)> limit;
  bool signedIn;
  std::function<void(TestClient&)> abuse;
};

class ConnectionAbuseTest : public ConnectionLimitsTest,
                            public ::testing::WithParamInterface<AbuseCase> {};

// The abusing connection is closed without answering anything more, and a client that
// behaves is served as usual.
TEST_P(ConnectionAbuseTest, IsClosedWhileOthersAreServed) {
  ServerConfig config;
  // Each case changes only the limits it needs on top of the defaults.
  GetParam().limit(config.connection);
  ServerHarness harness = Start(config);
  auto abuser = GetParam().signedIn ? harness.SignedIn("alice") : harness.Connect();
  GetParam().abuse(*abuser);
  abuser->Post("NOOP");
  std::vector<std::string> answers;
  // Drains whatever the server still sends until Next yields nothing, so that the NOOP check below
  // sees every answer.
  while (std::optional<CommandMessage> message = abuser->Next()) {
    answers.push_back(message->RequestCC);
  }
  EXPECT_TRUE(abuser->WaitForClose());
  // The NOOP was posted after the abuse, so any answer to it would mean the connection was still
  // being served.
  EXPECT_EQ(std::count(answers.begin(), answers.end(), "NOOP->OK"), 0);
  // A fresh sign-in by another user must still work after the abuser is dropped.
  auto bystander = harness.SignedIn("bob");
  EXPECT_EQ(bystander->Request("GetTest", "t-students").RequestCC, "TestData");
}

INSTANTIATE_TEST_SUITE_P(
    Abuses, ConnectionAbuseTest,
    ::testing::Values(
        AbuseCase{"RepliesAskedForAndNeverRead",
                  [](ConnectionLimits& limits) { limits.maxUnsentBytes = 4 * 1024 * 1024; }, true,
                  [](TestClient& client) {
                    // 300 replies of 1 MB each, never read, go far past the 4 MB of unsent bytes
                    // allowed.
                    for (int i = 0; i < 300; ++i) client.Post("GetTest", "big");
                  }},
        AbuseCase{"RequestsPiledUpBehindAMessageWithoutData",
                  [](ConnectionLimits& limits) {
                    limits.maxWaitingRequests = 16;
                    limits.messageTimeout = 0s;
                  },
                  true,
                  [](TestClient& client) {
                    std::string frames = Headers(900, "GetTest", 10);
                    // Ninety-nine NOOP frames queue behind frame 900, whose 10 announced bytes
                    // never arrive, which is more than the 16 waiting requests allowed.
                    for (int id = 901; id < 1000; ++id) frames += Headers(id, "NOOP", 0);
                    client.WriteRaw(frames);
                  }},
        AbuseCase{"MessageWhoseDataNeverComes",
                  [](ConnectionLimits& limits) { limits.messageTimeout = 1s; }, true,
                  [](TestClient& client) {
                    // Numbered before the requests still to come, so they wait behind it.
                    client.WriteRaw(Headers(0, "GetTest", 10));
                  }},
        AbuseCase{"MessagesLeftUnfinishedBeforeSignIn", [](ConnectionLimits&) {}, false,
                  [](TestClient& client) {
                    std::string headers;
                    // Sends one more Login header than the default allows before sign-in, and none
                    // of them gets its 10 bytes.
                    for (std::size_t n = 1;
                         n <= ConnectionLimits{}.unfinishedMessagesBeforeLogin + 1; ++n)
                      headers += Headers(static_cast<int>(n), "Login", 10);
                    client.WriteRaw(headers);
                  }},
        AbuseCase{"LargeAnnouncementBeforeSignIn", [](ConnectionLimits&) {}, false,
                  [](TestClient& client) { client.WriteRaw(Headers(1, "Login", 100000)); }},
        AbuseCase{"NoGreeting", [](ConnectionLimits& limits) { limits.initTimeout = 1s; }, false,
                  [](TestClient&) { std::this_thread::sleep_for(2s); }},
        AbuseCase{"KeepsTalkingWithoutSigningIn",
                  [](ConnectionLimits& limits) { limits.loginTimeout = 3s; }, false,
                  [](TestClient& client) {
                    // Eight NOOPs half a second apart keep the link busy for about 4 s, past the 3
                    // s sign-in deadline, so answered traffic does not extend that deadline.
                    client.Request("Init");
                    for (int i = 0; i < 8; ++i) {
                      client.Request("NOOP");
                      std::this_thread::sleep_for(500ms);
                    }
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionLimitsTest, ByteByByteTrickleDoesNotCountAsHearingFromTheClient) {
  ServerConfig config;
  config.idleTimeout = 1s;
  ServerHarness harness = Start(config);
  auto trickler = harness.SignedIn("alice");
  // Forty bytes at one per 100 ms span about 4 s, four times the idle limit, yet no frame is ever
  // completed.
  const std::string opening = Headers(900, "NOOP", 0).substr(0, 40);
  for (char byte : opening) {
    trickler->WriteRaw(std::string(1, byte));
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_NE(trickler->Request("NOOP").RequestCC, "NOOP->OK");
  EXPECT_TRUE(trickler->WaitForClose());
  EXPECT_EQ(harness.SignedIn("bob")->Request("NOOP").RequestCC, "NOOP->OK");
}

// The client is waiting for the server's answer, so the wait is not its silence.
TEST_F(ConnectionLimitsTest, ASignInWaitingLongerThanTheIdleTimeForItsPasswordCheckGoesThrough) {
  ServerConfig config;
  config.idleTimeout = 1s;
  ServerHarness harness = Start(config);
  auto client = harness.Connect();
  client->Request("Init");
  // Holds the hashing pool for 2.5 s, longer than the 1 s idle limit, while the Login waits for
  // it.
  harness.OccupyHashingPool(2500ms);
  EXPECT_EQ(client->Request("Login", "PC01/alice", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

TEST_F(ConnectionLimitsTest, OnlyConnectionsNotSignedInAreCountedPerAddress) {
  ServerConfig config;
  config.connection.maxUnauthenticatedPerAddress = 2;
  ServerHarness harness = Start(config);
  auto first = harness.Connect();
  auto second = harness.Connect();
  EXPECT_EQ(first->Request("Init").RequestCC, "Init->Echo");
  EXPECT_EQ(second->Request("Init").RequestCC, "Init->Echo");
  // A third unsigned connection from the same address goes past the cap of 2.
  auto refused = harness.Connect();
  EXPECT_TRUE(refused->WaitForClose());
  // Signing in makes room: a signed-in connection is not counted.
  EXPECT_EQ(first->Request("Login", "PC/alice", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
  // After first signs in, only second is counted, so one new connection fits and the next one does
  // not.
  auto third = harness.Connect();
  EXPECT_EQ(third->Request("Init").RequestCC, "Init->Echo");
  auto fourth = harness.Connect();
  EXPECT_TRUE(fourth->WaitForClose());
  // Both earlier connections keep working after the refusals.
  EXPECT_EQ(first->Request("TestList").RequestCC, "Status->TestListAuth");
  EXPECT_EQ(second->Request("NOOP").RequestCC, "NOOP->OK");
}

TEST_F(ConnectionLimitsTest, WellBehavedClientIsNeverHeldToThem) {
  // Uses the default limits only.
  ServerHarness harness = Start({});
  auto client = harness.SignedIn("alice");
  // A large message of its own, a large reply, and a keep-alive, each whole.
  EXPECT_EQ(client->Request("NOOP", "", std::string(2 * 1024 * 1024, 'n')).RequestCC, "NOOP->OK");
  const CommandMessage test = client->Request("GetTest", "big");
  EXPECT_EQ(test.RequestCC, "TestData");
  EXPECT_EQ(test.RequestData.size(), 1024u * 1024u);
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

}  // namespace
}  // namespace orvane::server
