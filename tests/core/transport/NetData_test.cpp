/*
 * Exercises NetData end to end through Endpoint, which connects a transport to a frame recorder
 * and records every callback. Sending tests check exact frame text and that data leaves one chunk
 * per send-complete report. Round-trip tests turn messages into wire text with a server endpoint
 * and feed it to a client in reads of many sizes. Later groups cover escaping of marker text,
 * peers that break frames, reused identifiers, malformed input, size limits and incoming budgets,
 * attribute extraction and other forms of opening lines.
 */
#include "core/transport/NetData.h"

#include <gtest/gtest.h>

#include "core/transport/FrameLine.h"

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

/// Keeps every frame the transport hands to its socket.
class FrameRecorder : public PacketSink {
 public:
  // Copies each frame, so the recorded text outlives the view handed to Send.
  void Send(std::string_view frame) override { frames.emplace_back(frame); }
  std::vector<std::string> frames;
};

/// One side of a connection: its transport, its socket and what its callbacks saw.
struct Endpoint {
  // The key code prefixes outgoing identifiers: "c" gives c1, c2 and so on. Every callback
  // captures this, so an Endpoint must stay at the address where it was built.
  explicit Endpoint(std::string keyCode) : net(std::move(keyCode)) {
    net.SetNetObj(&socket);
    net.DataComplete = [this](const CommandMessage& message) { completed.push_back(message); };
    // Records each progress report as the pair of bytes received so far and bytes announced.
    net.DataStatus = [this](const DataPacket&, std::int32_t received, std::int32_t total) {
      statuses.emplace_back(received, total);
    };
    net.DataError = [this] { ++errors; };
    // Keeps reason and command code in matching order, one entry each per refusal.
    net.MessageRefused = [this](const CommandMessage& refused, const std::string& reason) {
      refusals.push_back(reason);
      refusedCodes.push_back(refused.RequestCC);
    };
  }

  /// Acts as the socket: reports one send-complete for every frame handed over, in order,
  /// including frames sent from inside those reports; returns the bytes that went out.
  std::string Flush() {
    // The loop indexes rather than iterates because SendNextChunk can append frames while it runs;
    // the vector may grow and move.
    std::string wire;
    while (m_acknowledged < socket.frames.size()) {
      wire += socket.frames[m_acknowledged++];
      // Each report can queue the next frame, which this same loop then reports in turn until
      // nothing new appears.
      net.SendNextChunk("");
    }
    return wire;
  }

  /// Hands the text to the transport in reads of the given size.
  void Receive(std::string_view wire, std::size_t readSize) {
    // substr clamps the final read, so the last piece may be shorter than readSize.
    for (std::size_t offset = 0; offset < wire.size(); offset += readSize) {
      net.ProcessIncoming(wire.substr(offset, readSize));
    }
  }

  NetData net;
  FrameRecorder socket;
  std::vector<CommandMessage> completed;
  std::vector<std::pair<std::int32_t, std::int32_t>> statuses;
  int errors = 0;
  std::vector<std::string> refusals;
  std::vector<std::string> refusedCodes;  // the command code of each refused message

 private:
  // Frames already reported; kept across calls, so a later Flush returns only frames added since.
  std::size_t m_acknowledged = 0;
};

std::vector<std::string> Codes(const std::vector<CommandMessage>& messages) {
  std::vector<std::string> codes;
  for (const auto& message : messages) codes.push_back(message.RequestCC);
  return codes;
}

// Every byte value from 0 to 255 once, including zero, '\r' and '\n'.
std::string AllByteValues() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// ---- Sending ---------------------------------------------------------------------------

TEST(NetDataSending, HeadersFrameCountsTheBodyWithItsLineEnds) {
  // Six earlier sends use c1 to c6, so NOOP gets c7; clearing the frames leaves only its own. PART
  // 11 counts "NOOP\r\n", the empty parameter's "\r\n" and "0\r\n": 6 + 2 + 3.
  Endpoint client("c");
  for (int i = 0; i < 6; ++i) client.net.SendData("Other", "", "");
  client.socket.frames.clear();
  client.net.SendData("NOOP", "", "");
  ASSERT_EQ(client.socket.frames.size(), 1u);
  EXPECT_EQ(client.socket.frames[0],
            "<BEGIN HEADERS ID='c7' PART='0->11'>\r\nNOOP\r\n\r\n0\r\n<END PACKET>\r\n");
}

// 2500 bytes split into chunks of 1024, 1024 and 452.
TEST(NetDataSending, DataGoesOutOneChunkPerSendComplete) {
  Endpoint client("c");
  client.net.SendData("TestScore", "T1", std::string(2500, 'd'));
  ASSERT_EQ(client.socket.frames.size(), 1u);  // only the headers until the socket reports
  client.net.SendNextChunk("");
  ASSERT_EQ(client.socket.frames.size(), 2u);
  EXPECT_TRUE(client.socket.frames[1].starts_with("<BEGIN PACKET ID='c1' PART='0->1024'>\r\n"));
  // Flush keeps its own tally from zero, so it also reports the two frames already reported by
  // hand; the reports after the last chunk send nothing more and complete the message only once.
  client.Flush();
  ASSERT_EQ(client.socket.frames.size(), 4u);
  EXPECT_TRUE(client.socket.frames[2].starts_with("<BEGIN PACKET ID='c1' PART='1024->1024'>\r\n"));
  EXPECT_EQ(client.socket.frames[3], "<BEGIN PACKET ID='c1' PART='2048->452'>\r\n" +
                                         std::string(452, 'd') + "\r\n<END PACKET>\r\n");
  ASSERT_EQ(client.completed.size(), 1u);
  // Fields in order: command code, parameter, data and identifier. A finished outgoing message
  // leaves the table, so Count drops to 0.
  EXPECT_EQ(client.completed[0], (CommandMessage{"TestScore", "T1", std::string(2500, 'd'), "c1"}));
  EXPECT_EQ(client.net.Count(), 0u);
}

// With data of exactly one chunk, completion needs one more report after the data frame, and no
// empty data frame is sent for it.
TEST(NetDataSending, ExactlyOneChunkSendsOneFrameAndCompletesOnTheEmptyChunk) {
  Endpoint client("c");
  client.net.SendData("Image->Data", "", std::string(1024, 'p'));
  client.net.SendNextChunk("");  // the headers frame went out
  EXPECT_EQ(client.socket.frames.size(), 2u);
  EXPECT_TRUE(client.completed.empty());
  client.net.SendNextChunk("");  // the data frame went out; the empty chunk sends nothing
  EXPECT_EQ(client.socket.frames.size(), 2u);
  EXPECT_EQ(Codes(client.completed), std::vector<std::string>{"Image->Data"});
}

// Data of zero bytes needs only the headers frame; the report for it completes the message.
TEST(NetDataSending, EmptyDataCompletesAtTheFirstSendComplete) {
  Endpoint client("c");
  client.net.SendData("NOOP", "", "");
  EXPECT_TRUE(client.completed.empty());
  client.net.SendNextChunk("");
  EXPECT_EQ(client.socket.frames.size(), 1u);
  EXPECT_EQ(Codes(client.completed), std::vector<std::string>{"NOOP"});
}

// The headers of every queued message go out at once, while data waits for the message before it:
// 2000 bytes of c1 as 1024 + 976, then c2's 10.
TEST(NetDataSending, QueuedMessagesSendHeadersAtOnceAndDataStrictlyInOrder) {
  Endpoint client("c");
  client.net.SendData("First", "", std::string(2000, '1'));
  client.net.SendData("Second", "", std::string(10, '2'));
  ASSERT_EQ(client.socket.frames.size(), 2u);
  EXPECT_TRUE(client.socket.frames[1].starts_with("<BEGIN HEADERS ID='c2'"));
  client.Flush();
  std::vector<std::string> order;
  for (const auto& frame : client.socket.frames) order.push_back(frame.substr(0, 44));
  ASSERT_EQ(client.socket.frames.size(), 5u);
  EXPECT_TRUE(client.socket.frames[2].starts_with("<BEGIN PACKET ID='c1' PART='0->1024'>"));
  EXPECT_TRUE(client.socket.frames[3].starts_with("<BEGIN PACKET ID='c1' PART='1024->976'>"));
  EXPECT_TRUE(client.socket.frames[4].starts_with("<BEGIN PACKET ID='c2' PART='0->10'>"));
  EXPECT_EQ(Codes(client.completed), (std::vector<std::string>{"First", "Second"}));
}

// ResetConnection empties the table but not the counter, so the next message after c1 is c2.
TEST(NetDataSending, IdentifiersKeepCountingAcrossReconnection) {
  Endpoint client("c");
  client.net.SendData("Init", "", "");
  client.net.ResetConnection();
  EXPECT_EQ(client.net.Count(), 0u);
  EXPECT_EQ(client.net.SendData("Init", "", "")->PacketID(), "c2");
}

// After one report only the first chunk of the 5000 bytes has gone out; cancelling by command code
// stops the rest, and an unknown code returns false.
TEST(NetDataSending, CancelledRequestSendsNoMoreFrames) {
  Endpoint client("c");
  client.net.SendData("Image->Data", "pic.png", std::string(5000, 'i'));
  client.net.SendData("Cancel->OK", "", "");
  client.net.SendNextChunk("");
  EXPECT_FALSE(client.net.CancelRequest("Unknown"));
  EXPECT_TRUE(client.net.CancelRequest("Image->Data"));
  client.Flush();
  EXPECT_EQ(client.socket.frames.size(), 3u);  // two headers and the one chunk sent before
  EXPECT_EQ(Codes(client.completed), std::vector<std::string>{"Cancel->OK"});
}

TEST(NetDataSending, CancelDataAndIdExists) {
  Endpoint client("c");
  client.net.SendData("GetImage", "a.png", "");
  EXPECT_TRUE(client.net.IdExists("c1"));
  EXPECT_FALSE(client.net.IdExists("NONE"));
  client.net.CancelData("c1");
  EXPECT_FALSE(client.net.IdExists("c1"));
}

// Owed bytes are data not yet put in a frame: 2500 + 300 = 2800; one chunk out leaves 1776;
// cancelling the image drops its remaining 1476, leaving 300.
TEST(NetDataSending, OwedBytesAreTheDataNotYetFramedOfEveryOutgoingMessage) {
  Endpoint server("s");
  server.net.SendData("Image->Data", "a.png", std::string(2500, 'a'));
  server.net.SendData("TestData", "t1", std::string(300, 't'));
  EXPECT_EQ(server.net.OutgoingBytesOwed(), 2800u);
  EXPECT_EQ(server.net.OutgoingCount(), 2u);
  server.net.SendNextChunk("");
  EXPECT_EQ(server.net.OutgoingBytesOwed(), 2800u - 1024u);
  EXPECT_TRUE(server.net.CancelRequest("Image->Data"));
  EXPECT_EQ(server.net.OutgoingBytesOwed(), 300u);
  EXPECT_EQ(server.net.OutgoingCount(), 1u);
  server.Flush();
  EXPECT_EQ(server.net.OutgoingBytesOwed(), 0u);
  EXPECT_EQ(server.net.OutgoingCount(), 0u);
  server.net.SendData("TestData", "t2", std::string(5000, 't'));
  server.net.ResetConnection();
  EXPECT_EQ(server.net.OutgoingBytesOwed(), 0u);
  EXPECT_EQ(server.net.OutgoingCount(), 0u);
}

// ---- Round trips -----------------------------------------------------------------------

std::vector<CommandMessage> RoundTripMessages() {
  // Byte 1023, the last of the first chunk, is '\r' and byte 1024 is '\n', so the data's line end
  // straddles two data frames.
  const std::string lineBreakAcrossChunks = std::string(1023, 'a') + "\r\n" + "tail";
  return {
      {"NOOP", "", "", "s1"},
      {"Login", "PC42/Ann", "pass word", "s2"},
      {"TestData", "1", std::string(2500, 'q'), "s3"},
      {"Records", "", "line one\r\nline two\r\n", "s4"},
      {"Lone", "", "a\rb\nc\r", "s5"},
      {"Split", "", lineBreakAcrossChunks, "s6"},
      {"Exact", "", std::string(1024, 'e'), "s7"},
      {"Bytes", "", AllByteValues() + "\r\n\r\n" + AllByteValues(), "s8"},
      {"Empty lines", "", "\r\n\r\n\r\n", "s9"},
  };
}

// Only code, parameter and data are passed; the sending endpoint assigns the identifiers itself.
std::string WireOf(const std::vector<CommandMessage>& messages) {
  Endpoint server("s");
  for (const auto& message : messages) {
    server.net.SendData(message.RequestCC, message.RequestParam, message.RequestData);
  }
  return server.Flush();
}

TEST(NetDataRoundTrip, EveryMessageArrivesExactlyWhateverTheReadSize) {
  const auto messages = RoundTripMessages();
  const std::string wire = WireOf(messages);
  // Every read size from one byte to the whole wire puts read boundaries at every position of
  // every frame.
  for (std::size_t readSize = 1; readSize <= wire.size(); ++readSize) {
    Endpoint client("c");
    client.Receive(wire, readSize);
    ASSERT_EQ(client.completed, messages) << "read size " << readSize;
    ASSERT_EQ(client.errors, 0);
    // Nothing may stay half received once the wire is consumed.
    ASSERT_EQ(client.net.Count(), 0u);
  }
}

TEST(NetDataRoundTrip, ProgressIsReportedForEveryFrameOfAnIncompleteMessage) {
  Endpoint client("c");
  client.Receive(WireOf({{"Image->Data", "pic 2500", std::string(2500, 'x'), "s1"}}), 4096);
  // Reports come for 1024 and 2048 of 2500 bytes; the last frame completes the message instead of
  // reporting.
  EXPECT_EQ(client.statuses,
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{1024, 2500}, {2048, 2500}}));
  EXPECT_EQ(client.completed.size(), 1u);
}

TEST(NetDataRoundTrip, WholeFramesHandedDirectlyAreProcessed) {
  Endpoint client("c");
  // Whole frames, without the line end after the closing line, go straight to the frame handlers
  // and bypass the stream scan.
  client.net.ProcessHeader("<BEGIN HEADERS ID='s1' PART='0->12'>\r\nEcho\r\n\r\n5\r\n<END PACKET>");
  client.net.ProcessPacket("<BEGIN PACKET ID='s1' PART='0->5'>\r\nab\r\nc\r\n<END PACKET>");
  ASSERT_EQ(client.completed.size(), 1u);
  // The body's inner "\r\n" stays in the data; the line end before the closing line does not.
  EXPECT_EQ(client.completed[0].RequestData, "ab\r\nc");
}

TEST(NetDataRoundTrip, TextFedFromInsideACallbackIsScannedAfterTheCurrentRead) {
  Endpoint client("c");
  const std::string second = WireOf({{"Second", "", "", "s1"}});
  bool fed = false;
  client.net.DataComplete = [&](const CommandMessage& message) {
    client.completed.push_back(message);
    if (!fed) {
      fed = true;
      // Called while the first read is still being scanned; the new text must wait until the rest
      // of that read, holding "Next", is done.
      client.net.ProcessIncoming(second);
    }
  };
  // The second wire also uses s1, which is free again once "First" has completed.
  std::string first = WireOf({{"First", "", "", "s1"}, {"Next", "", "", "s2"}});
  client.net.ProcessIncoming(first);
  EXPECT_EQ(Codes(client.completed), (std::vector<std::string>{"First", "Next", "Second"}));
}

// ---- Typed text holding the markers ----------------------------------------------------

/// What people type, where it travels: a chat line, an essay answer in "Question#", a user
/// record with its alias, and a test document, each holding the markers on lines of their own.
std::vector<CommandMessage> TypedTextMessages() {
  // Marker text sits on lines of its own, and the run of 1010 x places the final marker line past
  // the first 1024 bytes of the data.
  const std::string document =
      "{HEADER}|Frames\r\nq1|What does <BEGIN PACKET ID='s1' "
      "PART='0->3'> open?\r\nBEGIN HEADERS\r\n" +
      std::string(1010, 'x') + "BEGIN PACKET\r\n";
  return {
      {"ChatData", "Lobby.alice.", "look:\r\nBEGIN PACKET\r\n", "s1"},
      {"Question#", "2", "2|An essay.\r\n<BEGIN HEADERS ID='c9' PART='0->11'>\r\nEnd|False", "s2"},
      {"Admin->User->Data", "alice", "alice|BEGIN HEADERS|Students", "s3"},
      {"TestData", "0", document, "s4"},
  };
}

/// Fails on any line of a frame body that a receiver would read as an opening line.
void ExpectNoMarkerInBodies(const std::vector<std::string>& frames) {
  for (const std::string& frame : frames) {
    // The body starts after the opening line's "\r\n" and runs to the frame's end, closing line
    // included.
    const std::string_view body = std::string_view(frame).substr(frame.find("\r\n") + 2);
    // IsOpeningLine finds a marker anywhere in the text, so one hit in any body line fails the
    // frame.
    EXPECT_FALSE(IsOpeningLine(body)) << frame;
  }
}

TEST(NetDataTypedText, NoBodyLineReadsAsAnOpeningLineAndTheTextArrivesUnchanged) {
  const auto messages = TypedTextMessages();
  Endpoint server("s");
  for (const auto& message : messages) {
    server.net.SendData(message.RequestCC, message.RequestParam, message.RequestData);
  }
  const std::string wire = server.Flush();
  ExpectNoMarkerInBodies(server.socket.frames);
  // One-byte, thirteen-byte and single whole reads must all recover the original text, escaped
  // markers included.
  for (std::size_t readSize : {std::size_t{1}, std::size_t{13}, wire.size()}) {
    Endpoint client("c");
    client.Receive(wire, readSize);
    ASSERT_EQ(client.completed, messages) << "read size " << readSize;
  }
}

TEST(NetDataTypedText, AParameterWithAMarkerGoesOnlyToAPeerThatReadsTheEscapedForm) {
  const CommandMessage login{"Login", "PC01/BEGIN PACKET 100%", "secret", "c1"};
  Endpoint client("c");
  std::vector<std::string> unsent;
  client.net.SendRefused = [&](const CommandMessage& message, const std::string&) {
    unsent.push_back(message.RequestParam);
  };
  // Until the peer is known to read escapes, a parameter holding a marker is refused: SendData
  // returns null, SendRefused gets the message and nothing is queued or framed.
  EXPECT_EQ(client.net.SendData(login.RequestCC, login.RequestParam, login.RequestData), nullptr);
  EXPECT_EQ(unsent, std::vector<std::string>{login.RequestParam});
  EXPECT_TRUE(client.socket.frames.empty());
  EXPECT_FALSE(client.net.HasOutgoing());

  client.net.SetPeerReadsEscapes(true);
  ASSERT_NE(client.net.SendData(login.RequestCC, login.RequestParam, login.RequestData), nullptr);
  const std::string wire = client.Flush();
  ExpectNoMarkerInBodies(client.socket.frames);
  Endpoint server("s");
  // The receiving side turns the escaped form back into the original parameter and data.
  server.Receive(wire, 5);
  ASSERT_EQ(server.completed.size(), 1u);
  EXPECT_EQ(server.completed[0].RequestParam, login.RequestParam);
  EXPECT_EQ(server.completed[0].RequestData, login.RequestData);
  // A new connection starts without knowing what its peer reads.
  client.net.ResetConnection();
  EXPECT_FALSE(client.net.PeerReadsEscapes());
}

struct BrokenFrameCase {
  const char* name;
  std::string wire;  // a peer's frames with a marker inside a body
  std::string lostCode;
};

class NetDataBrokenFrame : public testing::TestWithParam<BrokenFrameCase> {};

// A peer that lets a marker through loses that one message, which is reported at once; the
// messages after it arrive.
TEST_P(NetDataBrokenFrame, TheMessageIsReportedLostAndTheNextArrives) {
  const BrokenFrameCase& row = GetParam();
  // The well-formed NOOP under s7 follows the broken frames, to show that the stream recovers
  // after the loss.
  const std::string wire = row.wire + WireOf({{"NOOP", "", "", "s7"}});
  for (std::size_t readSize : {std::size_t{1}, wire.size()}) {
    Endpoint client("c");
    std::vector<std::string> lost;
    // FrameBroken fires once, for the one message whose body held a marker, naming the marker it
    // found in the reason.
    client.net.FrameBroken = [&](const CommandMessage& message, const std::string& reason) {
      lost.push_back(message.RequestCC);
      EXPECT_NE(reason.find("BEGIN PACKET"), std::string::npos);
    };
    client.Receive(wire, readSize);
    EXPECT_EQ(lost, std::vector<std::string>{row.lostCode}) << "read size " << readSize;
    EXPECT_EQ(Codes(client.completed), std::vector<std::string>{"NOOP"});
    // The lost message must not linger as unfinished.
    EXPECT_TRUE(client.net.Unfinished().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, NetDataBrokenFrame,
    testing::Values(
        BrokenFrameCase{"ChatLine",
                        "<BEGIN HEADERS ID='s1' PART='0->23'>\r\nChatData\r\nLobby..\r\n20\r\n"
                        "<END PACKET>\r\n<BEGIN PACKET ID='s1' PART='0->20'>\r\nhi\r\n"
                        "BEGIN PACKET\r\nyo\r\n<END PACKET>\r\n",
                        "ChatData"},
        BrokenFrameCase{"WellFormedLineInAnEssay",
                        "<BEGIN HEADERS ID='s1' PART='0->18'>\r\nQuestion#\r\n2\r\n50\r\n"
                        "<END PACKET>\r\n<BEGIN PACKET ID='s1' PART='0->50'>\r\nessay\r\n"
                        "<BEGIN PACKET ID='s1' PART='0->3'>\r\nabc\r\n<END PACKET>\r\n",
                        "Question#"},
        BrokenFrameCase{"Parameter",
                        "<BEGIN HEADERS ID='s1' PART='0->27'>\r\nLogin\r\nPC/BEGIN PACKET\r\n"
                        "0\r\n<END PACKET>\r\n",
                        "Login"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReusedIdCase {
  const char* name;
  // Runs before "Second" arrives and leaves s1 free in one of several ways.
  std::function<void(Endpoint&)> endFirst;  // how the first message under "s1" leaves the table
  std::vector<std::string> expectedCodes;
};

class NetDataReusedId : public testing::TestWithParam<ReusedIdCase> {};

// A peer that starts counting again, after a restart say, names a new message with an
// identifier an earlier one had; its chunks must go to the new message.
TEST_P(NetDataReusedId, ChunksGoToTheMessageNowUnderTheIdentifier) {
  Endpoint client("c");
  GetParam().endFirst(client);
  // The new message under s1 announces three bytes; they must become its data, not the earlier
  // message's.
  client.Receive(WireOf({{"Second", "", "xyz", "s1"}}), 4096);
  ASSERT_EQ(Codes(client.completed), GetParam().expectedCodes);
  EXPECT_EQ(client.completed.back().RequestData, "xyz");
}

/// Receives the first message under "s1" up to the end of its first chunk.
void ReceiveFirstChunkOnly(Endpoint& client) {
  // 3000 bytes make data frames of 1024, 1024 and 952.
  const std::string wire = WireOf({{"First", "", std::string(3000, 'f'), "s1"}});
  // Cuts at the second data frame's opening line, so only the headers and the first chunk arrive
  // and s1 stays unfinished.
  client.Receive(wire.substr(0, wire.find("<BEGIN PACKET", wire.find("<BEGIN PACKET") + 1)), 4096);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetDataReusedId,
    testing::Values(ReusedIdCase{"Completed",
                                 [](Endpoint& client) {
                                   client.Receive(WireOf({{"First", "", "abc", "s1"}}), 4096);
                                 },
                                 {"First", "Second"}},
                    ReusedIdCase{"CancelledByCode",
                                 [](Endpoint& client) {
                                   ReceiveFirstChunkOnly(client);
                                   client.net.CancelRequest("First");
                                 },
                                 {"Second"}},
                    ReusedIdCase{"CancelledById",
                                 [](Endpoint& client) {
                                   ReceiveFirstChunkOnly(client);
                                   client.net.CancelData("s1");
                                 },
                                 {"Second"}},
                    ReusedIdCase{"DroppedAsTheOldestUnfinished",
                                 [](Endpoint& client) {
                                   ReceiveFirstChunkOnly(client);
                                   std::string wire;
                                   // Adds kMaxOpenIncoming more unfinished messages, s2 onward;
                                   // with s1 that is one over the limit, so the oldest, s1, is
                                   // dropped.
                                   for (std::size_t i = 2; i <= NetData::kMaxOpenIncoming + 1;
                                        ++i) {
                                     // Each headers frame is 12 bytes ("Wait\r\n", an empty line
                                     // and "99\r\n") and announces 99 data bytes that never
                                     // arrive.
                                     wire +=
                                         "<BEGIN HEADERS ID='s" + std::to_string(i) +
                                         "' PART='0->12'>\r\nWait\r\n\r\n99\r\n<END PACKET>\r\n";
                                   }
                                   client.Receive(wire, wire.size());
                                   ASSERT_FALSE(client.net.IdExists("s1"));
                                 },
                                 {"Second"}},
                    ReusedIdCase{"ConnectionReset",
                                 [](Endpoint& client) {
                                   ReceiveFirstChunkOnly(client);
                                   client.net.ResetConnection();
                                 },
                                 {"Second"}}),
    [](const testing::TestParamInfo<ReusedIdCase>& info) { return info.param.name; });

// ---- Malformed input -------------------------------------------------------------------

struct MalformedCase {
  const char* name;
  // Leads the wire; expectedErrors counts DataError calls.
  std::string garbage;  // arrives before a well-formed "NOOP" from the server
  std::vector<std::string> expectedCodes;
  int expectedErrors = 0;
};

class NetDataMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(NetDataMalformed, FrameIsDroppedAndTheStreamRecovers) {
  const MalformedCase& row = GetParam();
  const std::string wire = row.garbage + WireOf({{"NOOP", "", "", "s1"}});
  // Read sizes of 1, 7 and the whole wire must all drop the garbage and keep the NOOP.
  for (std::size_t readSize : {std::size_t{1}, std::size_t{7}, wire.size()}) {
    Endpoint client("c");
    client.Receive(wire, readSize);
    EXPECT_EQ(Codes(client.completed), row.expectedCodes) << "read size " << readSize;
    EXPECT_EQ(client.errors, row.expectedErrors) << "read size " << readSize;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetDataMalformed,
    testing::Values(
        MalformedCase{
            "NoIdentifier", "<BEGIN HEADERS PART='0->13'>\r\nGhost\r\n\r\n0\r\n", {"NOOP"}},
        MalformedCase{"EmptyIdentifier",
                      "<BEGIN HEADERS ID='' PART='0->13'>\r\nGhost\r\n\r\n0\r\n",
                      {"NOOP"}},
        MalformedCase{"LengthNotAWholeNumber",
                      "<BEGIN HEADERS ID='s900' PART='0->1x'>\r\nGhost\r\n\r\n0\r\n",
                      {"NOOP"}},
        MalformedCase{"NegativeLength",
                      "<BEGIN HEADERS ID='s900' PART='0->-5'>\r\nGhost\r\n\r\n0\r\n",
                      {"NOOP"}},
        MalformedCase{"LengthBeyondAnyFrame",
                      "<BEGIN PACKET ID='s900' PART='0->99999999'>\r\nabc\r\n",
                      {"NOOP"}},
        MalformedCase{"HeadersOfFewerThanFourLines",
                      "<BEGIN HEADERS ID='s900' PART='0->7'>\r\nGhost\r\n<END PACKET>\r\n",
                      {"NOOP"}},
        MalformedCase{"DataSizeNotAWholeNumber",
                      "<BEGIN HEADERS ID='s900' PART='0->14'>\r\nGhost\r\n\r\nx1\r\n",
                      {"NOOP"}},
        MalformedCase{"OpeningLineInsideAShortBody",
                      "<BEGIN HEADERS ID='s900' PART='0->100'>\r\nGhost\r\n",
                      {"NOOP"}},
        MalformedCase{"BodyLongerThanAnnounced",
                      "<BEGIN HEADERS ID='s900' PART='0->13'>\r\nShort\r\n\r\n0\r\njunk\r\n"
                      "more junk\r\n<END PACKET>\r\n",
                      {"Short", "NOOP"}},
        MalformedCase{"DataFrameOfAnUnknownPacket",
                      "<BEGIN PACKET ID='s900' PART='0->3'>\r\nabc\r\n<END PACKET>\r\n",
                      {"NOOP"},
                      1},
        MalformedCase{"PeerUsingOurOwnPrefix",
                      "<BEGIN HEADERS ID='c1' PART='0->13'>\r\nGhost\r\n\r\n0\r\n",
                      {"NOOP"}},
        MalformedCase{
            "LineOfMegabytesWithoutALineEnd", std::string(3 << 20, 'z') + "\r\n", {"NOOP"}},
        MalformedCase{
            "MegabytesInsideAFrame",
            "<BEGIN PACKET ID='s900' PART='0->50'>\r\n" + std::string(3 << 20, 'z') + "\r\n",
            {"NOOP"}},
        MalformedCase{"ClosingLinesAndNoise", "<END PACKET>\r\nhello\r\n\r\n", {"NOOP"}}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The second headers under s5 are dropped, so the data frame belongs to "First".
TEST(NetDataMalformedStream, DuplicateIdentifierKeepsTheMessageBeingReceived) {
  Endpoint client("c");
  client.Receive(
      "<BEGIN HEADERS ID='s5' PART='0->13'>\r\nFirst\r\n\r\n5\r\n<END PACKET>\r\n"
      "<BEGIN HEADERS ID='s5' PART='0->13'>\r\nOther\r\n\r\n0\r\n<END PACKET>\r\n"
      "<BEGIN PACKET ID='s5' PART='0->5'>\r\nhello\r\n<END PACKET>\r\n",
      64);
  ASSERT_EQ(client.completed.size(), 1u);
  EXPECT_EQ(client.completed[0], (CommandMessage{"First", "", "hello", "s5"}));
}

TEST(NetDataMalformedStream, UnfinishedMessagesNeverFillTheTableWithoutBound) {
  Endpoint client("c");
  std::string wire;
  for (int i = 1; i <= 3000; ++i) {
    const std::string id = "s" + std::to_string(i);
    // Each announces 99 bytes that never come, so all 3000 would stay unfinished without a cap.
    wire += "<BEGIN HEADERS ID='" + id + "' PART='0->12'>\r\nWait\r\n\r\n99\r\n<END PACKET>\r\n";
  }
  client.Receive(wire, wire.size());
  EXPECT_LE(client.net.Count(), NetData::kMaxOpenIncoming);
  // When the cap is reached the oldest go and the newest, s3000, is kept.
  EXPECT_TRUE(client.net.IdExists("s3000"));
}

TEST(NetDataMalformedStream, MessagesLargerThanTheLimitAreDropped) {
  Endpoint server("s");
  // The limit is inclusive: 100 bytes pass, 101 are dropped with one DataError.
  server.net.SetMaxDataSize(100);
  Endpoint client("c");
  client.net.SendData("Big", "", std::string(101, 'b'));
  client.net.SendData("Small", "", std::string(100, 's'));
  server.Receive(client.Flush(), 512);
  EXPECT_EQ(Codes(server.completed), std::vector<std::string>{"Small"});
  EXPECT_EQ(server.errors, 1);
}

TEST(NetDataMalformedStream, TooLargeAMessageIsRefusedWithItsSize) {
  Endpoint client("c");
  client.net.SetMaxDataSize(NetData::kClientMaxDataSize);
  // 26 is "Image->Data\r\n" (13), "a\r\n" (3) and "99999999\r\n" (10).
  client.Receive(
      "<BEGIN HEADERS ID='s1' PART='0->26'>\r\nImage->Data\r\na\r\n99999999\r\n"
      "<END PACKET>\r\n",
      4096);
  EXPECT_FALSE(client.net.IdExists("s1"));
  ASSERT_EQ(client.refusals.size(), 1u);
  // The reason carries the announced size.
  EXPECT_NE(client.refusals[0].find("99999999"), std::string::npos) << client.refusals[0];
  // The code tells the client which request will get no answer.
  EXPECT_EQ(client.refusedCodes, std::vector<std::string>{"Image->Data"});
}

struct BudgetCase {
  const char* name;
  std::vector<std::int32_t> announced;  // the data sizes of unfinished messages s1, s2, ...
  std::vector<std::string> expectedOpen;
  std::size_t expectedRefusals;
};

class NetDataIncomingBudget : public testing::TestWithParam<BudgetCase> {};

// A budget of two unfinished messages and 100 announced bytes.
TEST_P(NetDataIncomingBudget, KeepsWhatFitsAndReportsTheRest) {
  Endpoint server("s");
  // At most 2 unfinished messages and 100 announced data bytes between them.
  server.net.SetIncomingBudget(2, 100);
  std::string wire;
  for (std::size_t i = 0; i < GetParam().announced.size(); ++i) {
    const std::string size = std::to_string(GetParam().announced[i]);
    // The headers body is "Wait\r\n", an empty line, the size and "\r\n": 10 bytes plus the size's
    // digits, 12 for 60.
    wire += "<BEGIN HEADERS ID='c" + std::to_string(i + 1) + "' PART='0->" +
            std::to_string(10 + size.size()) + "'>\r\nWait\r\n\r\n" + size + "\r\n<END PACKET>\r\n";
  }
  server.Receive(wire, wire.size());
  std::vector<std::string> open;
  // ItemAt counts from 1.
  for (std::size_t position = 1; position <= server.net.Count(); ++position) {
    open.push_back(server.net.ItemAt(position)->PacketID());
  }
  EXPECT_EQ(open, GetParam().expectedOpen);
  std::vector<std::string> unfinished;
  for (const auto& packet : server.net.Unfinished()) unfinished.push_back(packet->PacketID());
  // Unfinished must list the same identifiers, in the same order, as the table.
  EXPECT_EQ(unfinished, open);
  EXPECT_EQ(server.refusals.size(), GetParam().expectedRefusals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetDataIncomingBudget,
    testing::Values(BudgetCase{"WithinIt", {60, 40}, {"c1", "c2"}, 0},
                    BudgetCase{"OneMessageTooMany", {10, 10, 10}, {"c2", "c3"}, 1},
                    BudgetCase{"BytesOverflowDropTheOldest", {60, 60}, {"c2"}, 1},
                    BudgetCase{"MoreThanTheWholeBudget", {10, 101}, {"c1"}, 1}),
    [](const testing::TestParamInfo<BudgetCase>& info) { return info.param.name; });

// The server orders requests by this list alone, so one that drifts from the table would let a
// request overtake one sent before it.
TEST(NetDataUnfinished, FollowsMessagesAsTheyOpenCompleteAndGo) {
  Endpoint server("s");
  Endpoint client("c");
  client.net.SendData("Big", "", std::string(3000, 'b'));
  const std::string wire = client.Flush();
  const std::size_t firstData = wire.find("<BEGIN PACKET");
  server.Receive(wire.substr(0, firstData), 4096);
  EXPECT_EQ(server.net.Unfinished().size(), 1u);
  // An outgoing message owes data but never counts as unfinished incoming.
  server.net.SendData("Reply", "", std::string(5000, 'r'));  // owed, not incoming
  EXPECT_EQ(server.net.Unfinished().size(), 1u);
  server.Receive(wire.substr(firstData), 4096);
  ASSERT_EQ(Codes(server.completed), std::vector<std::string>{"Big"});
  EXPECT_EQ(server.net.Unfinished().size(), 0u);

  client.net.SendData("Again", "", std::string(3000, 'a'));
  const std::string again = client.Flush();
  server.Receive(again.substr(0, again.find("<BEGIN PACKET")), 4096);
  EXPECT_EQ(server.net.Unfinished().size(), 1u);
  server.net.ResetConnection();
  EXPECT_EQ(server.net.Unfinished().size(), 0u);
}

TEST(NetDataMalformedStream, AnnouncedSizeIsNotReservedBeforeTheDataComes) {
  Endpoint server("s");
  // 18 is "Wait\r\n", an empty line and "16000000\r\n"; the announced 16000000 bytes must not be
  // reserved up front.
  server.Receive(
      "<BEGIN HEADERS ID='c1' PART='0->18'>\r\nWait\r\n\r\n16000000\r\n"
      "<END PACKET>\r\n",
      4096);
  ASSERT_TRUE(server.net.IdExists("c1"));
  // Capacity stays under one chunk, so memory grows only with data that arrives.
  EXPECT_LT(server.net.Item("c1")->Data().capacity(), 1024u);
}

// ---- Attributes ------------------------------------------------------------------------

TEST(NetDataExtractTag, ReadsTheQuotedValueAfterTheName) {
  struct Row {
    std::string_view line, tag, expected;
  };
  // A missing name, an unclosed quote, a name in another letter case and an empty line each give
  // an empty value.
  const Row rows[] = {
      {"<BEGIN PACKET ID='c3' PART='1024->452'>", "PART", "1024->452"},
      {"<BEGIN PACKET ID='c3' PART='1024->452'>", "ID", "c3"},
      {"<BEGIN PACKET ID='c3'>", "PART", ""},
      {"<BEGIN PACKET PART='unterminated>", "PART", ""},
      {"<BEGIN PACKET id='c3'>", "ID", ""},  // names are matched with their letter case
      {"", "ID", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NetData::ExtractTag(row.line, row.tag), row.expected) << row.line;
  }
}

// ---- Opening lines of other forms --------------------------------------------------------

struct OpeningFormCase {
  const char* name;
  std::string wire;
  std::vector<CommandMessage> expected;
};

class NetDataOpeningForms : public testing::TestWithParam<OpeningFormCase> {};

// Lines in the peers' own form are read in one pass when a read holds them whole; cut into
// single characters, every line goes by the general rules. Both must read the same, progress
// reports included.
TEST_P(NetDataOpeningForms, OneReadAndSingleCharactersReadTheSame) {
  const OpeningFormCase& row = GetParam();
  Endpoint whole("c");
  // One whole read may take the one-pass reading of each opening line, while one-byte reads go by
  // the general rules; results and progress reports must match.
  whole.Receive(row.wire, row.wire.size());
  Endpoint cut("c");
  cut.Receive(row.wire, 1);
  EXPECT_EQ(whole.completed, row.expected);
  EXPECT_EQ(cut.completed, row.expected);
  EXPECT_EQ(whole.statuses, cut.statuses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetDataOpeningForms,
    testing::Values(
        OpeningFormCase{"IdentifierHoldingPart",
                        "<BEGIN HEADERS ID='sPART1' PART='0->13'>\r\nGhost\r\n\r\n0\r\n"
                        "<END PACKET>\r\n<BEGIN HEADERS ID='s2' PART='0->11'>\r\nLast\r\n\r\n0\r\n",
                        {{"Last", "", "", "s2"}}},
        OpeningFormCase{"IdentifierHoldingAMarker",
                        "<BEGIN HEADERS ID='s1' PART='0->11'>\r\nEcho\r\n\r\n2\r\n"
                        "<BEGIN PACKET ID='BEGIN HEADERS' PART='0->2'>\r\nab\r\n<END PACKET>\r\n"
                        "<BEGIN PACKET ID='s1' PART='0->2'>\r\ncd\r\n<END PACKET>\r\n",
                        {{"Echo", "", "cd", "s1"}}},
        OpeningFormCase{"PartWithoutArrowKeepsTheLength",
                        "<BEGIN HEADERS ID='s1' PART='0->11'>\r\nEcho\r\n\r\n3\r\n"
                        "<BEGIN PACKET ID='s1' PART='3'>\r\nabc\r\n<END PACKET>\r\n",
                        {{"Echo", "", "abc\r\n<END P", "s1"}}},
        OpeningFormCase{"EmptyBodyTakesTheClosingLine",
                        "<BEGIN HEADERS ID='s1' PART='0->11'>\r\nEcho\r\n\r\n2\r\n"
                        "<BEGIN PACKET ID='s1' PART='0->0'>\r\n<END PACKET>\r\n"
                        "<BEGIN PACKET ID='s1' PART='0->2'>\r\nok\r\n<END PACKET>\r\n",
                        {{"Echo", "", "ok", "s1"}}},
        OpeningFormCase{"TwoArrows",
                        "<BEGIN HEADERS ID='s1' PART='0->3->12'>\r\nGhost\r\n\r\n0\r\n"
                        "<BEGIN HEADERS ID='s2' PART='007->011'>\r\nLast\r\n\r\n0\r\n",
                        {{"Last", "", "", "s2"}}}),
    [](const testing::TestParamInfo<OpeningFormCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane
