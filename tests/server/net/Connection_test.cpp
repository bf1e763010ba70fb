#include "server/net/Connection.h"

#include <gtest/gtest.h>

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <thread>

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

/// The frames of these messages as a client numbers them.
std::string FramesOf(const std::vector<std::array<std::string, 3>>& messages) {
  FrameRecorder recorder;
  NetData framing("c");
  framing.SetNetObj(&recorder);
  for (const auto& [code, param, data] : messages) framing.SendData(code, param, data);
  for (std::size_t frame = 0; frame < recorder.frames.size(); ++frame) framing.SendNextChunk("");
  return recorder.Take();
}

// A client that sends far more than it reads is not read meanwhile, so what it is owed stays
// small: with a budget a tenth of the replies it asks for, it is not closed, and once it reads
// it gets every reply in order.
TEST(ConnectionTest, AClientThatDoesNotReadIsNotReadUntilItsRepliesDrain) {
  constexpr int kNoops = 200000;
  ServerConfig config;
  config.connection.maxUnsentBytes = 256 * 1024;
  ServerHarness harness(config);
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), harness.Port()});
  asio::write(socket, asio::buffer(FramesOf(
                          {{"Init", "", ""}, {"Login", "PC01/alice", ServerHarness::kPassword}})));
  std::string noops;
  for (int i = 0; i < kNoops; ++i) {
    const std::string body = "NOOP\r\n\r\n0\r\n";
    noops += "<BEGIN HEADERS ID='c" + std::to_string(10 + i) + "' PART='0->" +
             std::to_string(body.size()) + "'>\r\n" + body + "<END PACKET>\r\n";
  }
  std::thread writer([&] {
    std::error_code ignored;
    asio::write(socket, asio::buffer(noops), ignored);
  });
  // Long enough for every socket buffer on the way to fill.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string_view reply = "NOOP->OK";
  int replies = 0;
  std::string carried;
  char buffer[65536];
  std::error_code error;
  while (replies < kNoops && !error) {
    const std::size_t length = socket.read_some(asio::buffer(buffer), error);
    std::string text = carried + std::string(buffer, length);
    for (std::size_t at = text.find(reply); at != std::string::npos;
         at = text.find(reply, at + reply.size())) {
      ++replies;
    }
    carried = text.substr(text.size() - std::min(text.size(), reply.size() - 1));
  }
  writer.join();
  EXPECT_EQ(replies, kNoops) << error.message();
}

}  // namespace
}  // namespace orvane::server
