#include "server/net/UnauthenticatedClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;
using testing::TestClient;

ServerConfig FewSlotsPerAddress() {
  ServerConfig config;
  config.connection.maxUnauthenticatedPerAddress = 3;
  return config;
}

// Connections that trickle bytes and never finish a message hold every slot of their address;
// a classmate behind it still gets in, and the oldest trickler makes room for him.
TEST(UnauthenticatedClientsTest, TheOldestSilentConnectionMakesRoomForANewOne) {
  ServerHarness harness{FewSlotsPerAddress()};
  std::vector<std::unique_ptr<TestClient>> tricklers;
  for (int i = 0; i < 3; ++i) {
    tricklers.push_back(harness.Connect());
    tricklers.back()->WriteRaw("<BEGIN HEAD");
  }
  // The last trickler is surely counted once it is answered.
  auto classmate = harness.Connect();
  ASSERT_EQ(classmate->Request("Init").RequestCC, "Init->Echo");
  EXPECT_EQ(classmate->Request("Login", "PC01/alice", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
  EXPECT_TRUE(tricklers.front()->WaitForClose());
}

// When every waiting connection of the address has spoken, none is pushed out for a newcomer:
// the newcomer waits for his turn, as before.
TEST(UnauthenticatedClientsTest, ConnectionsThatHaveSpokenKeepTheirSlots) {
  ServerHarness harness{FewSlotsPerAddress()};
  std::vector<std::unique_ptr<TestClient>> greeted;
  for (int i = 0; i < 3; ++i) {
    greeted.push_back(harness.Connect());
    ASSERT_EQ(greeted.back()->Request("Init").RequestCC, "Init->Echo");
  }
  auto late = harness.Connect();
  late->Post("Init");
  EXPECT_TRUE(late->WaitForClose());
  for (auto& client : greeted) EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
  // Once one signs in, his slot is free.
  ASSERT_EQ(greeted[0]->Request("Login", "PC01/bob", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
  EXPECT_EQ(harness.Connect()->Request("Init").RequestCC, "Init->Echo");
}

}  // namespace
}  // namespace orvane::server
