/*
 * Tests the text form of operator requests. Every request written by WriteOperatorRequest must be
 * read back equal by ReadOperatorRequest, on one line ending in a newline, even with CR, LF, tabs
 * and backslashes in the text. Malformed lines must read as no request at all.
 */
#include "server/service/admin/OperatorRequest.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

using Action = OperatorRequest::Action;
using Target = OperatorRequest::Target;

class OperatorRequestRoundTripTest : public ::testing::TestWithParam<OperatorRequest> {};

TEST_P(OperatorRequestRoundTripTest, ReadsBackWhatItWroteOnOneLine) {
  std::string line = WriteOperatorRequest(GetParam());
  // The written line ends in one newline. After that is removed, none is left, so a CR/LF in the
  // text must have been escaped.
  ASSERT_EQ(line.back(), '\n');
  line.pop_back();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(ReadOperatorRequest(line), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, OperatorRequestRoundTripTest,
    ::testing::Values(OperatorRequest{Action::Message, Target::Test, "algebra-1", "Pens down"},
                      OperatorRequest{Action::Message, Target::User, "alice", "Line one\r\nTwo"},
                      OperatorRequest{Action::Boot, Target::User, "bob", ""},
                      OperatorRequest{Action::Boot, Target::User, "bob", "a\\tb\tc\\"},
                      OperatorRequest{Action::Unlock, Target::User, "bob", ""},
                      OperatorRequest{Action::Status, Target::User, "", ""}));

class MalformedOperatorRequestTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedOperatorRequestTest, IsNoRequest) {
  EXPECT_EQ(ReadOperatorRequest(GetParam()), std::nullopt);
}

// Refused lines include an empty line, too few or too many fields, an empty name, an unknown
// action or target, an unknown escape, a text ending in a lone backslash, and a status line that
// gives a name.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedOperatorRequestTest,
                         ::testing::Values("", "message\ttest\talgebra", "message\ttest\t\ttext",
                                           "shout\tuser\talice\thi", "message\tgroup\tx\thi",
                                           "message\tuser\talice\thi\textra",
                                           "message\tuser\talice\tbad \\q escape",
                                           "message\tuser\talice\tends in \\",
                                           "status\tuser\talice\t"));

}  // namespace
}  // namespace orvane::server
