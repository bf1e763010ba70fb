#include "core/util/ScriptEscaping.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orvane {
namespace {

TEST(ScriptEscapingTest, WritesEachSeparatorAsItsFixedCode) {
  const std::vector<std::pair<std::string, std::string>> rows{
      {"%", "%25"},
      {"=", "%3D"},
      {"&", "%26"},
      {")", "%60"},
      {"(", "%61"},
      {"[", "%62"},
      {"]", "%63"},
      {"|", "%64"},
      {":", "%65"},
      {";", "%66"},
      {"'", "%67"},
      {"<", "%68"},
      {">", "%69"},
      {",", "%70"},
      {"#", "%71"},
      {"\r\n", "%CR"},
      {"50%, (a|b)", "50%25%70 %61a%64b%60"},
      // A lone CR or LF is not a line break and stays as it is.
      {"a\rb\nc", "a\rb\nc"},
      {"plain text", "plain text"},
  };
  for (const auto& [text, escaped] : rows) {
    EXPECT_EQ(EscapeScriptText(text), escaped) << text;
    EXPECT_EQ(UnescapeScriptText(escaped), text) << escaped;
  }
}

TEST(ScriptEscapingTest, UnescapesCodesThatArriveInScripts) {
  EXPECT_EQ(UnescapeScriptText("a%70b"), "a,b");
  EXPECT_EQ(UnescapeScriptText("x%CRy"), "x\r\ny");
  // An escaped "%" followed by code-like text must not become a separator.
  EXPECT_EQ(UnescapeScriptText("%2570"), "%70");
  EXPECT_EQ(UnescapeScriptText("%25CR"), "%CR");
  EXPECT_EQ(UnescapeScriptText("%2525"), "%25");
  // Texts that are not in escaped form: unknown codes and a bare "%" pass through.
  EXPECT_EQ(UnescapeScriptText("100% %99 %"), "100% %99 %");
}

TEST(ScriptEscapingTest, RoundTripsEveryByteValue) {
  std::string text;
  for (int byte = 0; byte < 256; ++byte) text.push_back(static_cast<char>(byte));
  text += "\r\n";
  EXPECT_EQ(UnescapeScriptText(EscapeScriptText(text)), text);
}

TEST(ScriptEscapingTest, RoundTripsRandomTextsOfSpecialCharacters) {
  // Texts made of the separators, the characters of the codes themselves and line-break halves,
  // so that codes appear inside texts and escapes touch each other.
  const std::string alphabet = "%=&)([]|:;'<>,#\r\n235679CRDx";
  std::mt19937 generator(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = length(generator); i > 0; --i) text.push_back(alphabet[pick(generator)]);
    const std::string escaped = EscapeScriptText(text);
    ASSERT_EQ(UnescapeScriptText(escaped), text) << escaped;
    // No separator survives escaping, which is what lets escaped texts sit inside records.
    ASSERT_EQ(escaped.find_first_of("=&)([]|:;'<>,#"), std::string::npos) << escaped;
    ASSERT_EQ(escaped.find("\r\n"), std::string::npos) << escaped;
  }
}

}  // namespace
}  // namespace orvane
