/*
 * Tests IsControlCharacter and IsPlainFileName through parameterized tables. A byte counts as a
 * control only from 0x00 to 0x1F or at 0x7F. A name is plain when it names one file with no folder
 * part, drive or control byte. The PrintTo overloads let gtest show a failing row readably.
 */
#include "core/util/TextChecks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvane {
namespace {

struct CharacterCase {
  char character;
  bool control;
};

// Bytes are printed as hex because many are unprintable. The cast through unsigned char keeps
// bytes above 0x7F from printing as negative numbers.
void PrintTo(const CharacterCase& row, std::ostream* out) {
  *out << "0x" << std::hex << static_cast<int>(static_cast<unsigned char>(row.character));
}

class ControlCharacterTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(ControlCharacterTest, OnlyC0AndDeleteAreControls) {
  EXPECT_EQ(IsControlCharacter(GetParam().character), GetParam().control);
}

// The edges of each range: a signed char must not turn the code page's letters into controls.
INSTANTIATE_TEST_SUITE_P(Characters, ControlCharacterTest,
                         testing::Values(CharacterCase{'\0', true}, CharacterCase{'\t', true},
                                         CharacterCase{'\n', true}, CharacterCase{'\x1F', true},
                                         CharacterCase{' ', false}, CharacterCase{'~', false},
                                         CharacterCase{'\x7F', true}, CharacterCase{'\x80', false},
                                         CharacterCase{'\xE9', false},
                                         CharacterCase{'\xFF', false}));

struct NameCase {
  std::string name;
  bool plain;
};

// Quotes around the name make an empty name visible in a failure message.
void PrintTo(const NameCase& row, std::ostream* out) {
  *out << '"' << row.name << '"';
}

class PlainFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlainFileNameTest, OnlyNamesWithoutAFolderPartArePlain) {
  EXPECT_EQ(IsPlainFileName(GetParam().name), GetParam().plain);
}

// Names made only of dots are plain unless they are "." or "..", and "C:map.png" is refused for
// its drive part. The NUL case needs its explicit length 8, or the string would stop at "map".
INSTANTIATE_TEST_SUITE_P(
    Names, PlainFileNameTest,
    testing::Values(NameCase{"map.png", true}, NameCase{"river map 2.jpg", true},
                    NameCase{"..png", true}, NameCase{"...", true}, NameCase{"\xE9t\xE9.gif", true},
                    NameCase{"", false}, NameCase{".", false}, NameCase{"..", false},
                    NameCase{"../map.png", false}, NameCase{"..\\map.png", false},
                    NameCase{"maps/map.png", false}, NameCase{"maps\\map.png", false},
                    NameCase{"/etc/passwd", false}, NameCase{"C:map.png", false},
                    NameCase{"C:\\map.png", false}, NameCase{"map\t.png", false},
                    NameCase{"map\n.png", false}, NameCase{std::string("map\0.png", 8), false},
                    NameCase{"map\x7F.png", false}));

}  // namespace
}  // namespace orvane
