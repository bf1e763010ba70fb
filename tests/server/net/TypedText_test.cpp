#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "server/store/SqliteStore.h"
#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;
using testing::TestClient;

/// Fails on a line of the wire that holds a marker without being an opening line of the
/// server's own; no text typed here starts a line with "<BEGIN ".
void ExpectOnlyOpeningLinesHoldMarkers(const std::string& wire) {
  std::size_t start = 0;
  while (start < wire.size()) {
    std::size_t end = wire.find("\r\n", start);
    if (end == std::string::npos) end = wire.size();
    const std::string_view line = std::string_view(wire).substr(start, end - start);
    const bool marker = line.find("BEGIN PACKET") != std::string_view::npos ||
                        line.find("BEGIN HEADERS") != std::string_view::npos;
    EXPECT_TRUE(!marker || line.starts_with("<BEGIN ")) << line;
    start = end + 2;
  }
}

// A chat line, an essay answer, an alias and a test document that hold the markers reach the
// other side as they were written, and the connections go on.
TEST(TypedTextTest, TextHoldingTheMarkersCrossesTheServerUnchanged) {
  ServerHarness harness;
  const std::string document =
      "{HEADER}|Frames\r\nq1|Which words open a frame?|BEGIN HEADERS or BEGIN PACKET\r\n";
  SqliteStore(harness.DatabasePath()).PutTest({"t-frames", "Frames", document});
  SqliteStore(harness.DatabasePath()).GrantTestToGroup("t-frames", "Students");

  auto root = harness.SignedIn("root");
  auto alice = harness.SignedIn("alice");
  root->KeepWire();
  alice->KeepWire();

  EXPECT_NE(alice->Request("GetTest", "t-frames").RequestData.find(document), std::string::npos);

  ASSERT_EQ(root->Request("Chat->GetUserList", "Lobby").RequestCC, "Chat->UserList");
  ASSERT_EQ(alice->Request("Chat->GetUserList", "Lobby").RequestCC, "Chat->UserList");
  ASSERT_EQ(root->Next()->RequestCC, "Chat->AddUser");
  alice->Post("ChatData", "Lobby.alice.", "a frame opens with BEGIN PACKET, see");
  EXPECT_EQ(root->NextLine(), "ChatData [Lobby.alice.root] a frame opens with BEGIN PACKET, see");

  EXPECT_EQ(root->Request("Admin->User->Change", "alice", "alice,,Students,BEGIN HEADERS Alice")
                .RequestCC,
            "Status->OK");
  EXPECT_EQ(root->Request("Admin->User->Edit", "alice").RequestData,
            "alice,BEGIN HEADERS Alice,Students,,Tests only");

  ExpectOnlyOpeningLinesHoldMarkers(root->Wire());
  ExpectOnlyOpeningLinesHoldMarkers(alice->Wire());
  EXPECT_EQ(alice->Request("NOOP").RequestCC, "NOOP->OK");
}

// A parameter holding a marker is sent escaped once the client has said it reads that form,
// and the server reads it as typed.
TEST(TypedTextTest, AParameterHoldingAMarkerReachesTheServerAsTyped) {
  ServerHarness harness;
  auto client = harness.Connect();
  const CommandMessage echo = client->Request("Init");
  ASSERT_NE(echo.RequestParam.find("ParameterEscapes=True"), std::string::npos);
  client->DeclareParameterEscapes();
  const CommandMessage reply = client->Request("Login", "PC01/BEGIN PACKET", "secret");
  EXPECT_EQ(reply.RequestCC, "Error->LoginFailed");
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

// A client that lets a marker through inside a message is closed at once, not after minutes of
// silence, and nobody else notices.
TEST(TypedTextTest, AClientThatSendsAMarkerLineIsClosedAtOnce) {
  ServerHarness harness;
  auto bystander = harness.SignedIn("bob");
  auto client = harness.SignedIn("alice");
  const std::string body = "2|An essay\r\nBEGIN PACKET\r\nmore";
  client->WriteRaw("<BEGIN HEADERS ID='c50' PART='0->18'>\r\nQuestion#\r\n2\r\n" +
                   std::to_string(body.size()) +
                   "\r\n<END PACKET>\r\n<BEGIN PACKET ID='c50' PART='0->" +
                   std::to_string(body.size()) + "'>\r\n" + body + "\r\n<END PACKET>\r\n");
  EXPECT_TRUE(client->WaitForClose());
  EXPECT_EQ(bystander->Request("TestList").RequestCC, "Status->TestListAuth");
}

}  // namespace
}  // namespace orvane::server
