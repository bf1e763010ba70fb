/*
 * Checks that ReadLoginReply splits a pipe-separated reply into group, user and permissions, and
 * that WriteLoginReply writes text that reads back as the same reply.
 */
#include "core/session/LoginReply.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane {
namespace {

// One reading case: the raw parameter and the three fields it should yield.
struct LoginReplyCase {
  std::string parameter;
  LoginReply expected;
};

void PrintTo(const LoginReplyCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class ReadLoginReplyTest : public testing::TestWithParam<LoginReplyCase> {};

TEST_P(ReadLoginReplyTest, SplitsGroupUserAndPermissions) {
  EXPECT_EQ(ReadLoginReply(GetParam().parameter), GetParam().expected);
}

// Missing trailing parts read as empty, and a fourth part is dropped, so a|b|c|d gives a, b and c.
INSTANTIATE_TEST_SUITE_P(
    Parts, ReadLoginReplyTest,
    testing::Values(LoginReplyCase{"Staff|ann|1,0,0", {"Staff", "ann", "1,0,0"}},
                    LoginReplyCase{"Staff|ann", {"Staff", "ann", ""}},
                    LoginReplyCase{"", {"", "", ""}}, LoginReplyCase{"a|b|c|d", {"a", "b", "c"}}));

struct WrittenReplyCase {
  LoginReply reply;
  std::string parameter;
};

void PrintTo(const WrittenReplyCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class WriteLoginReplyTest : public testing::TestWithParam<WrittenReplyCase> {};

// Writing and then reading each row must give back the reply unchanged, so a wrong separator count
// shows up as a part landing in the wrong field.
TEST_P(WriteLoginReplyTest, WritesWhatTheReaderReadsBack) {
  EXPECT_EQ(WriteLoginReply(GetParam().reply), GetParam().parameter);
  EXPECT_EQ(ReadLoginReply(GetParam().parameter), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(Replies, WriteLoginReplyTest,
                         testing::Values(WrittenReplyCase{{"Staff", "ann", "1,0,0"},
                                                          "Staff|ann|1,0,0"},
                                         // Empty parts keep their places, so the permissions never
                                         // slide into the user's name.
                                         WrittenReplyCase{{"Students", "bob", ""}, "Students|bob|"},
                                         WrittenReplyCase{{"", "carl", "0"}, "|carl|0"},
                                         WrittenReplyCase{{"", "", ""}, "||"}));

}  // namespace
}  // namespace orvane
