/*
 * Tests ReadImageDataParameter, which splits an image-data parameter into a picture name and an
 * optional byte length. The file also tests the fixed texts for picture-download errors and
 * progress.
 */
#include "core/quiz/PictureTransfer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvane {
namespace {

// One parameter string with the name and length it must yield; an empty length means the number
// part is rejected.
struct ParameterCase {
  std::string parameter;
  std::string name;
  std::optional<std::uint64_t> length;
};

// Lets gtest name a failing case by its quoted parameter string.
void PrintTo(const ParameterCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class ImageDataParameterTest : public testing::TestWithParam<ParameterCase> {};

TEST_P(ImageDataParameterTest, SplitsAtTheLastSpace) {
  const ImageDataParameter read = ReadImageDataParameter(GetParam().parameter);
  EXPECT_EQ(read.name, GetParam().name);
  EXPECT_EQ(read.length, GetParam().length);
}

// The split is at the last space, so a name may contain spaces. The length must be plain decimal
// digits (leading zeros allowed) that fit a 64-bit unsigned value; a sign, a decimal point,
// trailing letters or a too-large number leave it empty, while the name is still kept. Text with
// no space is all name, and " 12" gives an empty name.
INSTANTIATE_TEST_SUITE_P(Parameters, ImageDataParameterTest,
                         testing::Values(ParameterCase{"map.png 1000", "map.png", 1000},
                                         ParameterCase{"river map.png 12", "river map.png", 12},
                                         ParameterCase{"map.png 0", "map.png", 0},
                                         ParameterCase{"map.png 007", "map.png", 7},
                                         ParameterCase{"map.png", "map.png", std::nullopt},
                                         ParameterCase{"", "", std::nullopt},
                                         ParameterCase{"map.png ", "map.png", std::nullopt},
                                         ParameterCase{"map.png -5", "map.png", std::nullopt},
                                         ParameterCase{"map.png +5", "map.png", std::nullopt},
                                         ParameterCase{"map.png 1.5", "map.png", std::nullopt},
                                         ParameterCase{"map.png 12abc", "map.png", std::nullopt},
                                         ParameterCase{"map.png 99999999999999999999999", "map.png",
                                                       std::nullopt},
                                         ParameterCase{" 12", "", 12}));

TEST(PictureTransferTextTest, MessagesNameThePictureOrTheReason) {
  EXPECT_EQ(StringLengthMismatchText("map.png"),
            "Error getting image 'map.png': String length doesn't match");
  EXPECT_EQ(FileLengthMismatchText("map.png"),
            "Error getting image 'map.png': File length doesn't match");
  EXPECT_EQ(ImageRequestErrorText("No such picture"),
            "Error with image get request: No such picture");
  EXPECT_EQ(kDownloadingImageText, "Downloading Image...");
  // The percentage goes in parentheses after the plain downloading text.
  EXPECT_EQ(DownloadProgressText(0), "Downloading Image... (0%)");
  EXPECT_EQ(DownloadProgressText(42), "Downloading Image... (42%)");
}

}  // namespace
}  // namespace orvane
