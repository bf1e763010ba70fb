/*
 * Tests ConvertToWindows1252, which turns a document into Windows-1252 text. UTF-8 input is
 * converted and a leading byte-order mark is dropped. Text that is not valid UTF-8 is kept byte
 * for byte. A character with no Windows-1252 form leaves a refusal that names its document line
 * and code point.
 */
#include "core/authoring/DocumentEncoding.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// name becomes the suffix of each generated test's name. input is the document as the author wrote
// it, and stored is the text expected after conversion.
struct Conversion {
  const char* name;
  std::string input;
  std::string stored;
};

class ConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConversionTest, StoresWindows1252) {
  const ConvertedDocument converted = ConvertToWindows1252(GetParam().input);
  EXPECT_FALSE(converted.refusal.has_value());
  EXPECT_EQ(converted.text, GetParam().stored);
}

// Each multibyte UTF-8 character becomes one byte. The ASCII case shows that CR LF line ends pass
// through untouched.
INSTANTIATE_TEST_SUITE_P(
    Documents, ConversionTest,
    ::testing::Values(Conversion{"Utf8", "q|Caf\xC3\xA9 \xE2\x82\xAC", "q|Caf\xE9 \x80"},
                      Conversion{"Utf8WithByteOrderMark", "\xEF\xBB\xBFq|\xC3\xA9", "q|\xE9"},
                      Conversion{"AsciiWithByteOrderMark", "\xEF\xBB\xBFq|a", "q|a"},
                      // "é" alone is no UTF-8 sequence, so the text is Windows-1252 already.
                      Conversion{"Windows1252KeptAsItIs", "q|Caf\xE9\nr|\x80", "q|Caf\xE9\nr|\x80"},
                      Conversion{"Ascii", "q|a\r\n", "q|a\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line's character converts, so only the third line is refused. The line is counted from
// 1, and the message carries the code point in U+ form.
TEST(DocumentEncodingTest, CharacterWithoutWindows1252FormIsRefusedWithItsLine) {
  const ConvertedDocument converted = ConvertToWindows1252("q|\xC3\xA9\nr|ok\ns|\xE2\x86\x92");
  ASSERT_TRUE(converted.refusal.has_value());
  EXPECT_EQ(converted.refusal->line, 3u);
  EXPECT_NE(converted.refusal->message.find("U+2192"), std::string::npos);
}

}  // namespace
}  // namespace orvane
