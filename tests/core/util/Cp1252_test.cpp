#include "core/util/Cp1252.h"
#include "core/util/UnicodeText.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(Cp1252Test, RoundTripsEveryByte) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
  const std::string utf8 = Cp1252ToUtf8(bytes);
  EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
}

TEST(Cp1252Test, MapsTheCodePageBothWays) {
  struct Row {
    std::string cp1252;
    std::string utf8;
  };
  const std::vector<Row> rows{
      {"plain", "plain"},
      {"\x80", "\u20AC"},            // euro sign
      {"\x85", "\u2026"},            // ellipsis
      {"\x8A\x9A", "\u0160\u0161"},  // Š š
      {"\x93quoted\x94", "\u201Cquoted\u201D"},
      {"\x99", "\u2122"},                                          // trade mark
      {"\x9F", "\u0178"},                                          // Ÿ
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined: same number
      {"\xA0\xE9\xFF", "\u00A0\u00E9\u00FF"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Cp1252ToUtf8(row.cp1252), row.utf8) << row.cp1252;
    EXPECT_EQ(Utf8ToCp1252(row.utf8), row.cp1252) << row.utf8;
  }
}

TEST(Cp1252Test, WritesQuestionMarksForWhatTheCodePageCannotHold) {
  const std::vector<std::pair<std::string, std::string>> rows{
      {"\u4E2D\u6587", "??"},        // characters outside the code page
      {"a\U0001F600b", "a?b"},       // outside the basic plane
      {"\u0080", "?"},               // a C1 control the code page puts the euro on
      {"\x80", "?"},                 // stray continuation byte
      {"\xC3", "?"},                 // cut sequence at the end
      {"\xC3(", "?("},               // cut sequence before another character
      {"\xC0\xAF", "??"},            // overlong "/"
      {"\xE0\x80\xAF", "???"},       // overlong, three bytes
      {"\xED\xA0\x80", "???"},       // UTF-16 surrogate
      {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
      {"\xFF\xFE", "??"},            // bytes never valid in UTF-8
      {"\xE2\x82", "??"},            // cut three-byte sequence
  };
  for (const auto& [utf8, expected] : rows) EXPECT_EQ(Utf8ToCp1252(utf8), expected) << utf8;
}

TEST(Cp1252Test, ChangesLetterCaseOfCodePageLetters) {
  const std::string lower = "az\xE0\xE9\xFE\x9A\x9C\x9E\xFF";
  const std::string upper = "AZ\xC0\xC9\xDE\x8A\x8C\x8E\x9F";
  for (std::size_t i = 0; i < lower.size(); ++i) {
    EXPECT_EQ(UpperCaseCp1252(lower[i]), upper[i]) << i;
    EXPECT_EQ(LowerCaseCp1252(upper[i]), lower[i]) << i;
  }
  // Signs between the letter ranges have no case.
  for (const char sign : std::string("\xD7\xF7\xDF\xB5@[`{1 ")) {
    EXPECT_EQ(UpperCaseCp1252(sign), sign);
    EXPECT_EQ(LowerCaseCp1252(sign), sign);
  }
}

struct TypedText {
  const char* utf8;
  const char* cp1252;   // nullptr when refused
  const char* refusal;  // part of the complaint
};

// What a person types, as the server keeps it.
TEST(Cp1252Test, ConvertsTypedTextWithNothingLost) {
  const TypedText cases[] = {
      {"chlo\xC3\xA9.martin", "chlo\xE9.martin", ""},
      // The same letter typed as "e" and a combining acute accent.
      {"chloe\xCC\x81.martin", "chlo\xE9.martin", ""},
      {"\xC3\x89t\xC3\xA9-2026-ok", "\xC9t\xE9-2026-ok", ""},
      {"A\xCC\x8Angstr\xC3\xB6m \xE2\x84\xAB", "\xC5ngstr\xF6m \xC5", ""},
      {"\xE2\x82\xAC 5 \xE2\x80\x93 \xC5\x93uvre", "\x80 5 \x96 \x9Cuvre", ""},
      {"plain", "plain", ""},
      {"", "", ""},
      {"Dvo\xC5\x99\xC3\xA1k", nullptr,
       "the character '\xC5\x99' (U+0159) has no Windows-1252 form"},
      {"\xE5\xB1\xB1\xE7\x94\xB0", nullptr, "(U+5C71)"},
      // An accent with no letter of the code page to join stays an accent the code page lacks.
      {"q\xCC\x81", nullptr, "(U+0301)"},
      {"chlo\xE9", nullptr, "the byte 0xE9 after 'chlo' is not UTF-8"},
  };
  for (const TypedText& typed : cases) {
    const Cp1252Conversion conversion = ConvertUtf8ToCp1252(typed.utf8);
    if (typed.cp1252) {
      EXPECT_EQ(conversion.refusal, "") << typed.utf8;
      EXPECT_EQ(conversion.text, typed.cp1252) << typed.utf8;
      EXPECT_EQ(Cp1252ToUtf8(conversion.text).find('?'), std::string::npos);
    } else {
      EXPECT_NE(conversion.refusal.find(typed.refusal), std::string::npos) << conversion.refusal;
    }
  }
}

TEST(Cp1252Test, TellsUtf8FromOtherBytes) {
  EXPECT_TRUE(IsUtf8("chlo\xC3\xA9"));
  EXPECT_TRUE(IsUtf8(""));
  EXPECT_FALSE(IsUtf8("chlo\xE9"));
  EXPECT_FALSE(IsUtf8("\xC3"));
}

}  // namespace
}  // namespace orvane
