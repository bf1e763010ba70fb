#include "server/net/Connection.h"

#include <gtest/gtest.h>

#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;

struct MalformedCase {
  const char* name;
  std::string bytes;
};

class MalformedStreamTest : public ::testing::TestWithParam<MalformedCase> {};

// After the bad bytes the connection either still answers or has been closed cleanly; in
// both cases a second client is served as if nothing happened.
TEST_P(MalformedStreamTest, LeavesConnectionUsableOrClosedAndOthersUnaffected) {
  ServerHarness harness;
  auto bystander = harness.SignedIn("bob");
  auto client = harness.Connect();
  client->WriteRaw(GetParam().bytes);
  // A complete line end, so the garbage cannot swallow the next opening line.
  client->WriteRaw("\r\n");
  auto reply = client->Request("NOOP");
  EXPECT_TRUE(reply.RequestCC == "NOOP->OK" || client->WaitForClose()) << reply.RequestCC;
  EXPECT_EQ(bystander->Request("TestList").RequestCC, "Status->TestListAuth");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, MalformedStreamTest,
    ::testing::Values(
        MalformedCase{"Garbage", "hello\r\nthere\r\n\x01\x02\xFF\r\n"},
        MalformedCase{"HeaderWithoutLength",
                      "<BEGIN HEADERS ID='c1' PART='x'>\r\nNOOP\r\n\r\n0\r\n"},
        MalformedCase{"ShortHeaderBody", "<BEGIN HEADERS ID='c1' PART='0->3'>\r\nNO\r\n"},
        MalformedCase{
            "SizeNotANumber",
            "<BEGIN HEADERS ID='c1' PART='0->13'>\r\nNOOP\r\n\r\nabc\r\n<END PACKET>\r\n"},
        MalformedCase{"DataForUnknownPacket",
                      "<BEGIN PACKET ID='c9' PART='0->3'>\r\nabc\r\n<END PACKET>\r\n"},
        MalformedCase{"HugeAnnouncedData",
                      "<BEGIN HEADERS ID='c1' PART='0->16'>\r\nLogin\r\n\r\n"
                      "999999999\r\n<END PACKET>\r\n"},
        MalformedCase{"ServerPrefixIdentifier",
                      "<BEGIN HEADERS ID='s1' PART='0->11'>\r\nNOOP\r\n\r\n0\r\n<END PACKET>\r\n"},
        MalformedCase{"LongLineWithoutBreak", std::string(3 * 1024 * 1024, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionTest, ClientThatDisconnectsMidRequestDoesNotDisturbTheServer) {
  ServerHarness harness;
  {
    auto leaving = harness.Connect();
    leaving->Post("Login", "PC/alice", "secret");  // hashing still runs when it goes
    leaving->WriteRaw("<BEGIN HEADERS ID='c2' PART='0->14'>\r\nGet");
  }
  auto client = harness.SignedIn("bob");
  EXPECT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
}

TEST(ConnectionTest, ManyRequestsInOneWriteAreAnsweredInOrder) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  std::string frames;
  for (int i = 0; i < 50; ++i) {
    const std::string id = "c" + std::to_string(100 + i);
    frames += "<BEGIN HEADERS ID='" + id + "' PART='0->11'>\r\nNOOP\r\n\r\n0\r\n<END PACKET>\r\n";
  }
  frames += "<BEGIN HEADERS ID='c200' PART='0->15'>\r\nTestList\r\n\r\n0\r\n<END PACKET>\r\n";
  client->WriteRaw(frames);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(client->Next()->RequestCC, "NOOP->OK") << i;
  EXPECT_EQ(client->Next()->RequestCC, "Status->TestListAuth");
}

// A save is committed, a new password is hashed and then stored, a score is read against its
// test and then committed, each step on a thread of its own; the requests sent right behind
// them wait for every step. (The replies carry no data, so each is whole at its first frame and
// arrives in the order it was sent.)
TEST(ConnectionTest, RequestsBehindOneWaitingForTheStoreWaitForAllItsSteps) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  ASSERT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
  client->PostTogether({{"Session->Save", "", ""},
                        {"NOOP", "", ""},
                        {"ChangePWD", "long enough", ""},
                        {"NOOP", "", ""},
                        {"TestScore", "t-students", "0/1"},
                        {"NOOP", "", ""}});
  std::vector<std::string> codes;
  for (int reply = 0; reply < 6; ++reply) {
    codes.push_back(client->Next().value_or(CommandMessage{"(nothing)", "", "", ""}).RequestCC);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"SessionSave->OK", "NOOP->OK", "Status->PWDChanged",
                                             "NOOP->OK", "Score->OK", "NOOP->OK"}));
}

/// Collects the frames a NetData writes, so a test can send them in an order of its choosing.
class FrameRecorder : public PacketSink {
 public:
  void Send(std::string_view frame) override { frames.emplace_back(frame); }
  std::string Take() {
    std::string joined;
    for (const std::string& frame : frames) joined += frame;
    frames.clear();
    return joined;
  }
  std::vector<std::string> frames;
};

TEST(ConnectionTest, RequestsAreHandledInTheOrderTheClientSentThem) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // The framing of a client numbered past what the signed-in client has used so far.
  FrameRecorder recorder;
  NetData framing("c");
  for (int skipped = 0; skipped < 100; ++skipped) framing.NewPacketID();
  framing.SetNetObj(&recorder);
  // A request whose data is still coming, then one without data, which is whole at once.
  framing.SendData("GetTest", "t-students", "data that is still coming");
  const std::string firstHeaders = recorder.Take();
  framing.SendData("TestList", "alice", "");
  const std::string secondWhole = recorder.Take();
  for (int sendComplete = 0; sendComplete < 3; ++sendComplete) framing.SendNextChunk();
  const std::string firstData = recorder.Take();
  ASSERT_FALSE(firstData.empty());

  client->WriteRaw(firstHeaders + secondWhole);
  client->WriteRaw(firstData);
  EXPECT_EQ(client->Next()->RequestCC, "TestData");
  EXPECT_EQ(client->Next()->RequestCC, "Status->TestListAuth");
}

TEST(ConnectionTest, ClientThatNeverReadsDoesNotHoldUpOthers) {
  testing::TemporaryFolder folder;
  const std::string database = folder.File("slow.db");
  {
    SqliteStore store(database);
    ServerHarness::Seed(store);
    store.PutTest({"big", "Large", std::string(2 * 1024 * 1024, 'x')});
    store.GrantTestToGroup("big", "Students");
  }
  ServerHarness harness({}, database);
  auto stalled = harness.SignedIn("alice");
  // Far more than the socket buffers hold; this client reads none of it.
  for (int i = 0; i < 8; ++i) stalled->Post("GetTest", "big");
  auto client = harness.SignedIn("bob");
  EXPECT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

}  // namespace
}  // namespace orvane::server
