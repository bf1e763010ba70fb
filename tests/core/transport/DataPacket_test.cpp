#include "core/transport/DataPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct ChunkingCase {
  std::size_t length;
  std::vector<std::string> parts;  // DataDef of every chunk, in order
};

class DataPacketChunking : public testing::TestWithParam<ChunkingCase> {};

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

TEST(DataPacket, SettingDataRestartsFromTheFirstChunk) {
  DataPacket packet;
  packet.SetData(std::string(3000, 'a'));
  packet.GetNextChunk();
  packet.GetNextChunk();
  packet.SetData("short");
  EXPECT_EQ(packet.DataPos(), 1);
  EXPECT_EQ(packet.DataDef(), "0->5");
}

TEST(DataPacket, ReceivingCompletesOnceTheAnnouncedSizeIsReached) {
  DataPacket packet;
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
