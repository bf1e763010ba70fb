#include "core/session/OwnMessages.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane {
namespace {

struct OwnMessageCase {
  std::string requestCC;
  std::string requestParam;
  std::string pID;
  bool own;
  bool leave;
  bool notice;
};

void PrintTo(const OwnMessageCase& row, std::ostream* out) {
  *out << row.requestCC << " " << row.requestParam << " " << row.pID;
}

class OwnMessagesTest : public testing::TestWithParam<OwnMessageCase> {};

TEST_P(OwnMessagesTest, TellsReturnedOwnMessagesApart) {
  const OwnMessageCase& row = GetParam();
  EXPECT_EQ(IsOwnMessage(row.pID, "c"), row.own);
  EXPECT_EQ(IsReturnedOwnLeave(row.requestCC, row.pID, "c"), row.leave);
  EXPECT_EQ(IsReturnedOwnNotice(row.requestCC, row.requestParam, row.pID, "c"), row.notice);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OwnMessagesTest,
    testing::Values(OwnMessageCase{"Chat->RemoveUser", "Lobby.ann", "c12", true, true, false},
                    // The server's report of someone leaving must still reach the channel.
                    OwnMessageCase{"Chat->RemoveUser", "Lobby.ann", "s12", false, false, false},
                    // The notice goes to the channel with an empty user part.
                    OwnMessageCase{"ChatData", "Lobby..", "c3", true, false, true},
                    OwnMessageCase{"ChatData", "Lobby", "c3", true, false, true},
                    // The user's own line carries his name and is offered to scripts like any line.
                    OwnMessageCase{"ChatData", "Lobby.ann.", "c4", true, false, false},
                    // A system line from the server has no user part either, but is not our own.
                    OwnMessageCase{"ChatData", "Lobby..", "s4", false, false, false},
                    OwnMessageCase{"Login", "PC/ann", "c1", true, false, false},
                    OwnMessageCase{"Chat->RemoveUser", "Lobby.ann", "C1", false, false, false},
                    OwnMessageCase{"Chat->RemoveUser", "Lobby.ann", "", false, false, false}));

TEST(OwnMessagesTest, AnEmptyPrefixMarksNothingAsOwn) {
  EXPECT_FALSE(IsOwnMessage("c1", ""));
}

}  // namespace
}  // namespace orvane
