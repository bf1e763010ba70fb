/*
 * Checks how DataPacket cuts data into chunks of at most 1024 characters for sending and labels
 * each with an offset->length DataDef. It also checks that no frame marker appears in a chunk and
 * that received data is gathered up to an announced size. SetData starts a send, DataDef describes
 * the chunk GetNextChunk returns next, and SendComplete turns true once the last chunk is taken.
 */
#include "core/transport/DataPacket.h"

#include <gtest/gtest.h>

#include "core/transport/FrameLine.h"

#include <string>
#include <vector>

namespace orvane {
namespace {

struct ChunkingCase {
  std::size_t length;
  std::vector<std::string> parts;  // DataDef of every chunk, in order
};

class DataPacketChunking : public testing::TestWithParam<ChunkingCase> {};

// A length that is an exact multiple of 1024 ends with an extra empty chunk, so 1024 gives 0->1024
// then 1024->0. 2500 gives 1024, 1024 and the remaining 452.
TEST_P(DataPacketChunking, CutsDataIntoNumberedChunksOf1024) {
  const ChunkingCase& row = GetParam();
  DataPacket packet;
  packet.SetData(std::string(row.length, 'x'));
  ASSERT_EQ(packet.ChunkCount(), static_cast<std::int32_t>(row.parts.size()));
  std::string reassembled;
  for (const std::string& part : row.parts) {
    EXPECT_FALSE(packet.SendComplete());
    EXPECT_EQ(packet.DataDef(), part);
    reassembled.append(packet.GetNextChunk());
  }
  EXPECT_TRUE(packet.SendComplete());
  EXPECT_EQ(reassembled.size(), row.length);
  EXPECT_EQ(packet.GetNextChunk(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DataPacketChunking,
    testing::Values(ChunkingCase{0, {"0->0"}}, ChunkingCase{1, {"0->1"}},
                    ChunkingCase{1023, {"0->1023"}}, ChunkingCase{1024, {"0->1024", "1024->0"}},
                    ChunkingCase{1025, {"0->1024", "1024->1"}},
                    ChunkingCase{2500, {"0->1024", "1024->1024", "2048->452"}}));

struct MarkerCase {
  const char* name;
  std::string data;
};

class DataPacketMarkers : public testing::TestWithParam<MarkerCase> {};

// However the text falls, no chunk holds a whole marker, no chunk is longer than 1024, and the
// chunks put together are the text.
TEST_P(DataPacketMarkers, NoChunkHoldsAWholeMarker) {
  DataPacket packet;
  packet.SetData(GetParam().data);
  std::string reassembled;
  std::int32_t chunks = 0;
  while (!packet.SendComplete()) {
    const std::string part = packet.DataDef();
    // The offset in each DataDef must equal the characters already taken, even where a chunk is
    // cut short of 1024.
    EXPECT_EQ(part.substr(0, part.find("->")), std::to_string(reassembled.size()));
    const std::string_view chunk = packet.GetNextChunk();
    ++chunks;
    EXPECT_LE(chunk.size(), DataPacket::kChunkSize);
    // IsOpeningLine from FrameLine must not accept any chunk on its own.
    EXPECT_FALSE(IsOpeningLine(chunk)) << chunk;
    reassembled.append(chunk);
  }
  EXPECT_EQ(reassembled, GetParam().data);
  EXPECT_EQ(chunks, packet.ChunkCount());
}

// The boundary rows place a 12-character marker at 1018, so it straddles offset 1024, and at 1012,
// so it ends exactly there.
INSTANTIATE_TEST_SUITE_P(
    Texts, DataPacketMarkers,
    testing::Values(
        MarkerCase{"AtTheStart", "BEGIN PACKET and more"}, MarkerCase{"Alone", "BEGIN HEADERS"},
        MarkerCase{"OnALineOfItsOwn", "essay\r\n<BEGIN PACKET ID='s1' PART='0->3'>\r\nend"},
        MarkerCase{"Repeated", "BEGIN BEGIN PACKETBEGIN HEADERSBEGIN PACKET"},
        MarkerCase{"AcrossTheFirstBoundary", std::string(1018, 'x') + "BEGIN PACKET" + "tail"},
        MarkerCase{"EndingAtTheBoundary", std::string(1012, 'x') + "BEGIN PACKET"},
        MarkerCase{"ManyInALongText",
                   [] {
                     std::string text;
                     for (int i = 0; i < 400; ++i)
                       text += "line " + std::to_string(i) + " BEGIN HEADERS\r\n";
                     return text;
                   }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataPacket, SettingDataRestartsFromTheFirstChunk) {
  DataPacket packet;
  packet.SetData(std::string(3000, 'a'));
  packet.GetNextChunk();
  packet.GetNextChunk();
  packet.SetData("short");
  // SetData discards the position of the earlier send, so DataPos reads 1 again and the DataDef
  // restarts at offset 0.
  EXPECT_EQ(packet.DataPos(), 1);
  EXPECT_EQ(packet.DataDef(), "0->5");
}

TEST(DataPacket, ReceivingCompletesOnceTheAnnouncedSizeIsReached) {
  DataPacket packet;
  // RecData appends toward the announced size of 6: after 3 characters the packet is incomplete,
  // and after 6 it is complete.
  packet.SetDataSize(6);
  packet.RecData("abc");
  EXPECT_EQ(packet.DataReceived(), 3);
  EXPECT_FALSE(packet.RecComplete());
  packet.RecData("def");
  EXPECT_TRUE(packet.RecComplete());
  EXPECT_EQ(packet.Data(), "abcdef");
}

}  // namespace
}  // namespace orvane
