/*
 * Checks the member list text: comma-separated entries, the first naming the ops holder and the
 * rest being name|index pairs. ReadMemberList skips empty entries and keeps only the first two
 * parts of a pair. It folds a repeated name into one row carrying the last index. WriteMemberList
 * puts the ops holder first, and the round trip reads its output back unchanged.
 */
#include "core/chat/MemberListText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvane {
namespace {

struct MemberListCase {
  std::string text;
  MemberList expected;
};

void PrintTo(const MemberListCase& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ReadMemberListTest : public testing::TestWithParam<MemberListCase> {};

TEST_P(ReadMemberListTest, ReadsOpsHolderAndMembers) {
  EXPECT_EQ(ReadMemberList(GetParam().text), GetParam().expected);
}

// In the repeated-name row, bob keeps his first place ahead of cy while taking index 4.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadMemberListTest,
    testing::Values(MemberListCase{"", {"", {}}}, MemberListCase{"ann", {"ann", {}}},
                    MemberListCase{"ann,ann|1,bob|2", {"ann", {{"ann", "1"}, {"bob", "2"}}}},
                    // No one holds ops.
                    MemberListCase{",bob|2", {"", {{"bob", "2"}}}},
                    // Empty entries are skipped; an entry without "|" has no index.
                    MemberListCase{"ann,,bob,", {"ann", {{"bob", ""}}}},
                    MemberListCase{"ann,bob|2|extra", {"ann", {{"bob", "2"}}}},
                    // A name listed twice is one row with the last index.
                    MemberListCase{"ann,bob|2,cy|3,bob|4", {"ann", {{"bob", "4"}, {"cy", "3"}}}}));

class MemberListRoundTripTest : public testing::TestWithParam<MemberList> {};

TEST_P(MemberListRoundTripTest, ReadsBackWhatItWrote) {
  EXPECT_EQ(ReadMemberList(WriteMemberList(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lists, MemberListRoundTripTest,
                         testing::Values(MemberList{"", {}}, MemberList{"ann", {{"ann", "1"}}},
                                         MemberList{"bob", {{"bob", "2"}, {"ann", "7"}}},
                                         MemberList{"", {{"cy", "3"}}}));

// The ops holder is written even when he is also a listed member, so bob appears twice in the
// text.
TEST(WriteMemberListTest, PutsTheOpsHolderFirst) {
  EXPECT_EQ(WriteMemberList({"bob", {{"ann", "1"}, {"bob", "2"}}}), "bob,ann|1,bob|2");
}

}  // namespace
}  // namespace orvane
