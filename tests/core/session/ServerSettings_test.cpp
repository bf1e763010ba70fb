/*
 * Checks reading and writing of server settings, which are key=value entries separated by "||",
 * and the IdentitySignInRequested check on the parsed result. Parsing keeps entries in their text
 * order, so Entries flattens a ServerSettings into key/value pairs that compare directly with each
 * table. The writer rows are read back through the parser to show that the two sides agree.
 */
#include "core/session/ServerSettings.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Walks the settings in iteration order, which the ordered expectations rely on.
Pairs Entries(const ServerSettings& settings) {
  Pairs pairs;
  for (const auto& entry : settings) pairs.emplace_back(entry.key, entry.value);
  return pairs;
}

struct SettingsCase {
  std::string parameter;
  Pairs expected;
};

void PrintTo(const SettingsCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class ParseServerSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(ParseServerSettingsTest, ReadsEntriesInOrder) {
  EXPECT_EQ(Entries(ParseServerSettings(GetParam().parameter)), GetParam().expected);
}

// Keys are compared without regard to case when checking for repeats, so key=2 is dropped behind
// Key=1.
INSTANTIATE_TEST_SUITE_P(
    Entries, ParseServerSettingsTest,
    testing::Values(SettingsCase{"", {}},
                    SettingsCase{"UseNTAuth=True||Register=False",
                                 {{"UseNTAuth", "True"}, {"Register", "False"}}},
                    // The value is everything after the first "=".
                    SettingsCase{"Motd=a=b", {{"Motd", "a=b"}}},
                    SettingsCase{"Empty=", {{"Empty", ""}}},
                    // Entries without "=" or without a key say nothing and are skipped.
                    SettingsCase{"||junk||=value||Key=1||", {{"Key", "1"}}},
                    // A key given twice keeps its first value.
                    SettingsCase{"Key=1||key=2", {{"Key", "1"}}}));

struct WrittenSettingsCase {
  Pairs entries;
  std::string parameter;
};

void PrintTo(const WrittenSettingsCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class WriteServerSettingsTest : public testing::TestWithParam<WrittenSettingsCase> {};

// Add builds the settings in row order; the written text must match exactly and parse back into
// the same entries.
TEST_P(WriteServerSettingsTest, WritesWhatTheReaderReadsBack) {
  ServerSettings settings;
  for (const auto& [key, value] : GetParam().entries) settings.Add(key, value);
  EXPECT_EQ(WriteServerSettings(settings), GetParam().parameter);
  EXPECT_EQ(Entries(ParseServerSettings(GetParam().parameter)), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, WriteServerSettingsTest,
    testing::Values(
        WrittenSettingsCase{{}, ""},
        WrittenSettingsCase{
            {{"UseNTAuth", "False"}, {"Registration", "True"}, {"ServerVersion", "1.2.0"}},
            "UseNTAuth=False||Registration=True||ServerVersion=1.2.0"},
        // Values may hold "=" and may be empty; only the first "=" of an entry is the key's end.
        WrittenSettingsCase{{{"Motd", "a=b"}, {"Empty", ""}}, "Motd=a=b||Empty="}));

// One sign-in case: a settings parameter and whether it should request identity sign-in.
struct IdentityCase {
  std::string parameter;
  bool expected;
};

void PrintTo(const IdentityCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class IdentitySignInTest : public testing::TestWithParam<IdentityCase> {};

// The UseNTAuth lookup ignores the key's case but compares the value exactly. So "true", "1" and
// "True" with a trailing space all leave it off, as does a missing key.
TEST_P(IdentitySignInTest, OnlyTheExactWordTrueSwitchesItOn) {
  EXPECT_EQ(IdentitySignInRequested(ParseServerSettings(GetParam().parameter)),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, IdentitySignInTest,
                         testing::Values(IdentityCase{"UseNTAuth=True", true},
                                         IdentityCase{"Other=1||UseNTAuth=True", true},
                                         // The key is found without regard to letter case.
                                         IdentityCase{"usentauth=True", true},
                                         IdentityCase{"UseNTAuth=true", false},
                                         IdentityCase{"UseNTAuth=1", false},
                                         IdentityCase{"UseNTAuth=True ", false},
                                         IdentityCase{"", false}));

}  // namespace
}  // namespace orvane
