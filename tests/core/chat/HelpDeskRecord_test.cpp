/*
 * Checks the HelpDeskRecord text form: user, full name, subject and waiting seconds, separated by
 * "||". Reading turns the seconds into an optional whole number, rounded down, and leaves absent
 * fields empty. The round trip shows that WriteHelpDeskRecord produces text that
 * ReadHelpDeskRecord turns back into the same record.
 */
#include "core/chat/HelpDeskRecord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvane {
namespace {

struct RecordCase {
  std::string text;
  HelpDeskRecord expected;
};

// Names a failing row by its input text in gtest's output.
void PrintTo(const RecordCase& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ReadHelpDeskRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(ReadHelpDeskRecordTest, ReadsTheFields) {
  EXPECT_EQ(ReadHelpDeskRecord(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReadHelpDeskRecordTest,
    testing::Values(RecordCase{"alee||Ann Lee||algebra||125", {"alee", "Ann Lee", "algebra", 125}},
                    RecordCase{"bob||||algebra||0", {"bob", "", "algebra", 0}},
                    // The whole part of the seconds, rounded down.
                    RecordCase{"bob||||q||12.9", {"bob", "", "q", 12}},
                    // Seconds that are no number, and missing fields.
                    RecordCase{"bob||||q||soon", {"bob", "", "q", std::nullopt}},
                    RecordCase{"bob", {"bob", "", "", std::nullopt}},
                    RecordCase{"", {"", "", "", std::nullopt}}));

class HelpDeskRecordRoundTripTest : public testing::TestWithParam<HelpDeskRecord> {};

TEST_P(HelpDeskRecordRoundTripTest, ReadsBackWhatItWrote) {
  EXPECT_EQ(ReadHelpDeskRecord(WriteHelpDeskRecord(GetParam())), GetParam());
}

// The rows cover a subject containing a dash and a dot, zero seconds and absent seconds. Each must
// survive the round trip unchanged.
INSTANTIATE_TEST_SUITE_P(Records, HelpDeskRecordRoundTripTest,
                         testing::Values(HelpDeskRecord{"alee", "Ann Lee", "algebra", 125},
                                         HelpDeskRecord{"bob", "", "t-1.2", 0},
                                         HelpDeskRecord{"bob", "", "", std::nullopt}));

}  // namespace
}  // namespace orvane
