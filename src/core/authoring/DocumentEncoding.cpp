#include "core/authoring/DocumentEncoding.h"

#include "core/util/Cp1252.h"
#include "core/util/UnicodeText.h"

namespace orvane {

namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed multi-byte UTF-8 sequence at `position`, or 0 when there is none
// (overlong forms, surrogates and code points above U+10FFFF are not well formed).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t position) {
  const auto at = [&](std::size_t offset) {
    return position + offset < text.size() ? static_cast<unsigned char>(text[position + offset])
                                           : 0;
  };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t offset = 2; offset < length; ++offset) {
    if (!IsContinuation(at(offset))) return 0;
  }
  return length;
}

// One multi-byte character of a UTF-8 text.
struct Utf8Character {
  std::size_t line;
  std::string_view bytes;
};

// The multi-byte characters of the text when it is UTF-8: every byte above 0x7F belongs to a
// well-formed sequence. Empty when it is not, or holds none.
std::vector<Utf8Character> Utf8Characters(std::string_view text) {
  std::vector<Utf8Character> characters;
  std::size_t line = 1;
  for (std::size_t position = 0; position < text.size();) {
    if (static_cast<unsigned char>(text[position]) < 0x80) {
      if (text[position] == '\n') ++line;
      ++position;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, position);
    if (length == 0) return {};
    characters.push_back({line, text.substr(position, length)});
    position += length;
  }
  return characters;
}

bool HasWindows1252Form(std::string_view character) {
  return Cp1252ToUtf8(Utf8ToCp1252(character)) == character;
}

std::string NoFormMessage(std::string_view character) {
  std::size_t position = 0;
  const char32_t codePoint = NextCodePoint(character, position);
  // An HTML page shows any character by its reference, which is plain ASCII on the wire.
  return "the character " + DescribeCharacter(codePoint) +
         " has no Windows-1252 form; in a statement shown as an HTML page write it as " +
         CharacterReference(codePoint) + ", elsewhere replace it (test import refuses it)";
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}

}  // namespace

void CheckEncoding(std::string_view text, ProblemList& problems) {
  if (text.starts_with(kUtf8ByteOrderMark)) {
    problems.Error(1,
                   "the file begins with a UTF-8 byte-order mark, which the client reads as part "
                   "of the first line; save it without one (test import removes it)");
  }
  const std::string_view body = WithoutByteOrderMark(text);
  const std::vector<Utf8Character> characters = Utf8Characters(body);
  if (characters.empty()) return;
  problems.Warning(characters.front().line, "the text looks like UTF-8 ('" +
                                                std::string(characters.front().bytes) +
                                                "'); test import converts it to Windows-1252");
  std::size_t lastReportedLine = 0;
  for (const Utf8Character& character : characters) {
    if (HasWindows1252Form(character.bytes)) continue;
    // One per line is enough to find them all.
    if (character.line == lastReportedLine) continue;
    problems.Error(character.line, NoFormMessage(character.bytes));
    lastReportedLine = character.line;
  }
}

ConvertedDocument ConvertToWindows1252(std::string_view text) {
  const std::string_view body = WithoutByteOrderMark(text);
  const std::vector<Utf8Character> characters = Utf8Characters(body);
  if (characters.empty()) return {std::string(body), std::nullopt};
  for (const Utf8Character& character : characters) {
    if (!HasWindows1252Form(character.bytes)) {
      return {
          {},
          DocumentProblem{character.line, ProblemSeverity::Error, NoFormMessage(character.bytes)}};
    }
  }
  return {Utf8ToCp1252(body), std::nullopt};
}

}  // namespace orvane
