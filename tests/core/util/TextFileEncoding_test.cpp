/*
 * Tests TextFileToUtf8, which turns file bytes into UTF-8 whether they were saved as UTF-8,
 * Windows-1252 or UTF-16 in either byte order, with or without a mark.
 */
#include "core/util/TextFileEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct SavedFile {
  const char* how;
  std::string bytes;
};

// "name,é" as the editors and spreadsheets of a school save it; each reads as the same UTF-8.
TEST(TextFileEncodingTest, ReadsEveryWayAFileIsSaved) {
  using namespace std::string_literals;
  const std::string expected = "name,\xC3\xA9\n";
  // The s suffix keeps the embedded NUL bytes of the UTF-16 forms inside each string.
  const SavedFile files[] = {
      {"UTF-8", "name,\xC3\xA9\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFname,\xC3\xA9\n"},
      {"Windows-1252", "name,\xE9\n"},
      {"UTF-16 little endian with a mark", "\xFF\xFEn\0a\0m\0e\0,\0\xE9\0\n\0"s},
      {"UTF-16 big endian with a mark", "\xFE\xFF\0n\0a\0m\0e\0,\0\xE9\0\n"s},
      {"UTF-16 little endian without a mark", "n\0a\0m\0e\0,\0\xE9\0\n\0"s},
      {"UTF-16 big endian without a mark", "\0n\0a\0m\0e\0,\0\xE9\0\n"s},
  };
  for (const SavedFile& file : files) EXPECT_EQ(TextFileToUtf8(file.bytes), expected) << file.how;
}

TEST(TextFileEncodingTest, KeepsCharactersBeyondTheBasicPlaneAndMarksLoneSurrogates) {
  using namespace std::string_literals;
  // The pair D83D DE00 combines into one four-byte UTF-8 character. A high surrogate with nothing
  // after it becomes U+FFFD, written EF BF BD.
  EXPECT_EQ(TextFileToUtf8("\xFF\xFE\x3D\xD8\x00\xDE"s), "\xF0\x9F\x98\x80");
  EXPECT_EQ(TextFileToUtf8("\xFF\xFE\x3D\xD8"s), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvane
