/*
 * Checks the frame-line helpers against plain reference searches. IsOpeningLine is compared with a
 * substring search for either marker, over filler with markers or near misses planted at every
 * offset and with markers ending texts of every length. FindLineEnd is compared with
 * std::string_view::find of "\r\n" from every start. StartsWithClosingLine must accept only the
 * exact closing line and its line end. For ReadPlainOpeningLine, each row is either declined or
 * read exactly as NetData::ExtractTag and ParseWholeNumber read the same line.
 */
#include "core/transport/FrameLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/transport/NetData.h"

namespace orvane {
namespace {

// Reference answer for IsOpeningLine: a marker anywhere in the text, found with ordinary find.
bool HoldsMarker(std::string_view text) {
  return text.find(kHeadersMarker) != std::string_view::npos ||
         text.find(kPacketMarker) != std::string_view::npos;
}

/// Bytes without a marker but full of its beginnings, so that many blocks pass the sift and
/// have to be searched.
std::string Filler(std::size_t length) {
  // Partial marker beginnings and line ends keep a block-wise scanner busy with candidates that
  // never complete.
  const std::string pieces[] = {"BEGIN X", "B", "BEGIN PACKE", "BEGIN HEADER", "\r\n", "xyz"};
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) {
    // Because 7 mod 6 is 1, the index is just i % 6: i = 0, 1, 2 give pieces 0, 1, 2, so the
    // pieces cycle in order.
    text += pieces[(i * 7) % std::size(pieces)];
    // A different byte follows each piece, covering every value from 0 to 255 over 256 steps,
    // zero, '\r' and '\n' among them.
    text.push_back(static_cast<char>(i % 256));
  }
  // Trims the last piece, which may cut a partial marker at the very end.
  text.resize(length);
  return text;
}

TEST(FrameLineIsOpeningLine, FindsAMarkerAtEveryPlaceAndNothingElse) {
  const std::string_view inserts[] = {kHeadersMarker,   kPacketMarker,  "BEGIN PACKEX",
                                      "BEGIN  HEADERS", "BEGIN HEADER", "EGIN PACKET"};
  const std::string filler = Filler(1100);
  for (std::string_view insert : inserts) {
    // Keeps the replacement inside the filler, so every text stays 1100 bytes and only the planted
    // bytes change.
    for (std::size_t offset = 0; offset + insert.size() <= filler.size(); ++offset) {
      std::string text = filler;
      text.replace(offset, insert.size(), insert);
      // The expectation is recomputed on each text, so a near miss joining the filler around it
      // into a real marker is still judged correctly.
      ASSERT_EQ(IsOpeningLine(text), HoldsMarker(text)) << insert << " at " << offset;
    }
  }
}

TEST(FrameLineIsOpeningLine, FindsAMarkerThatEndsTheTextWhateverItsLength) {
  for (std::string_view marker : {kHeadersMarker, kPacketMarker}) {
    // Every length from the bare marker up to 800 bytes puts the marker's last byte at a different
    // place in the final block.
    for (std::size_t length = marker.size(); length <= 800; ++length) {
      const std::string text = Filler(length - marker.size()) + std::string(marker);
      ASSERT_TRUE(IsOpeningLine(text)) << marker << " ending " << length;
      // Dropping the last byte breaks the only marker, since the filler holds none, so the shorter
      // text must be rejected.
      ASSERT_FALSE(IsOpeningLine(std::string_view(text).substr(0, length - 1))) << length;
    }
  }
}

TEST(FrameLineFindLineEnd, FindsTheFirstLineEndFromEveryPlace) {
  const std::string_view texts[] = {"",
                                    "\r",
                                    "\n\r",
                                    "\r\n",
                                    "ab\r\rcd\r\nef\r\n",
                                    "abcdefgh\r\n",
                                    "a\n\r\n\r\n",
                                    "no line end at all\r"};
  for (std::string_view text : texts) {
    // Runs one past the end, where the expected answer is npos.
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
      EXPECT_EQ(FindLineEnd(text, from), text.find("\r\n", from)) << from << " in " << text;
    }
  }
}

TEST(FrameLineClosingLine, OnlyTheWholeLineWithItsLineEnd) {
  EXPECT_TRUE(StartsWithClosingLine("<END PACKET>\r\n"));
  EXPECT_TRUE(StartsWithClosingLine("<END PACKET>\r\n<BEGIN PACKET"));
  // A missing "\r\n", a lone "\r", a space inside or before the line, or one letter in another
  // case must each be rejected.
  for (std::string_view text : {"", "<END PACKET>", "<END PACKET>\r", "<END PACKET> \r\n",
                                " <END PACKET>\r\n", "<END PACKEt>\r\n"}) {
    EXPECT_FALSE(StartsWithClosingLine(text)) << text;
  }
}

// One row: when read is false, the fields after it are not checked.
struct PlainLineCase {
  const char* name;
  std::string text;
  bool read;  // whether the line is read as one in the peers' form
  std::string id = {};
  std::int32_t length = 0;
  bool headers = false;
};

class FrameLinePlain : public testing::TestWithParam<PlainLineCase> {};

TEST_P(FrameLinePlain, ReadsOnlyWhatTheGeneralRulesReadTheSame) {
  const PlainLineCase& row = GetParam();
  const auto line = ReadPlainOpeningLine(row.text);
  ASSERT_EQ(line.has_value(), row.read);
  if (!row.read) return;
  EXPECT_EQ(line->id, row.id);
  EXPECT_EQ(line->length, row.length);
  EXPECT_EQ(line->headers, row.headers);
  const std::size_t lineEnd = row.text.find("\r\n");
  // consumed covers the opening line and its "\r\n": the index of the first line end plus 2.
  EXPECT_EQ(line->consumed, lineEnd + 2);
  // The general reading of the same line.
  const std::string opening = row.text.substr(0, lineEnd);
  const std::string part = NetData::ExtractTag(opening, "PART");
  EXPECT_EQ(NetData::ExtractTag(opening, "ID"), row.id);
  // The length is the number after the arrow: for "1024->1024", find("->") is 4, so parsing starts
  // at index 6 and reads 1024.
  EXPECT_EQ(ParseWholeNumber(std::string_view(part).substr(part.find("->") + 2)), row.length);
  EXPECT_EQ(opening.find(kHeadersMarker) != std::string::npos, row.headers);
}

// Rows the plain reader declines are left to the general rules and are not read here; 2147483647,
// the largest 32-bit signed value, is accepted, while one more and any eleven-digit number, even
// "00000000005", are declined.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLinePlain,
    testing::Values(
        PlainLineCase{"Data", "<BEGIN PACKET ID='s12' PART='1024->1024'>\r\nbody", true, "s12",
                      1024},
        PlainLineCase{"Headers", "<BEGIN HEADERS ID='c7' PART='0->11'>\r\n", true, "c7", 11, true},
        PlainLineCase{"LeadingZeros", "<BEGIN PACKET ID='s1' PART='00->0007'>\r\n", true, "s1", 7},
        PlainLineCase{"IdentifierWithId", "<BEGIN PACKET ID='ID9' PART='0->5'>\r\n", true, "ID9",
                      5},
        PlainLineCase{"LargestNumber", "<BEGIN PACKET ID='s1' PART='0->2147483647'>\r\n", true,
                      "s1", 2147483647},
        PlainLineCase{"NumberBeyond32Bits", "<BEGIN PACKET ID='s1' PART='0->2147483648'>\r\n",
                      false},
        PlainLineCase{"ElevenDigits", "<BEGIN PACKET ID='s1' PART='0->00000000005'>\r\n", false},
        PlainLineCase{"IdentifierHoldingPart", "<BEGIN PACKET ID='sPART1' PART='0->5'>\r\n", false},
        PlainLineCase{"IdentifierWithASpace", "<BEGIN PACKET ID='s 1' PART='0->5'>\r\n", false},
        PlainLineCase{"IdentifierHoldingAMarker",
                      "<BEGIN PACKET ID='BEGIN HEADERS' PART='0->5'>\r\n", false},
        PlainLineCase{"EmptyIdentifier", "<BEGIN PACKET ID='' PART='0->5'>\r\n", false},
        PlainLineCase{"NoOffset", "<BEGIN PACKET ID='s1' PART='->5'>\r\n", false},
        PlainLineCase{"NoArrow", "<BEGIN PACKET ID='s1' PART='5'>\r\n", false},
        PlainLineCase{"NegativeLength", "<BEGIN PACKET ID='s1' PART='0->-5'>\r\n", false},
        PlainLineCase{"MoreAfterTheAttributes", "<BEGIN PACKET ID='s1' PART='0->5'> x\r\n", false},
        PlainLineCase{"LoneLineFeed", "<BEGIN PACKET ID='s1' PART='0->5'>\n", false},
        PlainLineCase{"CutBeforeTheLineFeed", "<BEGIN PACKET ID='s1' PART='0->5'>\r", false},
        PlainLineCase{"AttributesSwapped", "<BEGIN PACKET PART='0->5' ID='s1'>\r\n", false},
        PlainLineCase{"LowerCase", "<begin packet id='s1' part='0->5'>\r\n", false},
        PlainLineCase{"TextBeforeTheLine", " <BEGIN PACKET ID='s1' PART='0->5'>\r\n", false},
        PlainLineCase{"Empty", "", false}),
    [](const testing::TestParamInfo<PlainLineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane
