/*
 * Exercises ChatMembers, a channel roster filled from member list text and changed one member at a
 * time. The lists come through ReadMemberList: its first entry names the ops holder and later
 * name|index entries become rows. SetUserList replaces the whole roster, ops holder included.
 * AddUser and RemoveUser return whether the change is to be announced. UserInChat accepts an
 * exact, case-sensitive name, or a number matched against the whole part of an index.
 */
#include "core/chat/ChatMembers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvane {
namespace {

/// ann (index 1) holds ops, bob is 2 and cy's index is not a number.
ChatMembers ThreeMembers() {
  ChatMembers members;
  members.SetUserList(ReadMemberList("ann,ann|1,bob|2,cy|x"));
  return members;
}

TEST(ChatMembersTest, AddingAListedMemberOnlyChangesHisIndexAndIsNotAnnounced) {
  ChatMembers members = ThreeMembers();
  EXPECT_FALSE(members.AddUser("bob", "7"));
  EXPECT_EQ(members.UserIndex("bob"), "7");
  EXPECT_EQ(members.UsersInChannel(), 3u);
  EXPECT_TRUE(members.AddUser("dee", "4"));
  EXPECT_EQ(members.UsersInChannel(), 4u);
}

TEST(ChatMembersTest, RemovingAnUnlistedNameIsNotAnnouncedAndKeepsEveryone) {
  ChatMembers members = ThreeMembers();
  EXPECT_FALSE(members.RemoveUser("zed"));
  EXPECT_EQ(members.UsersInChannel(), 3u);
  EXPECT_TRUE(members.RemoveUser("bob"));
  EXPECT_FALSE(members.UserInChat("bob"));
  EXPECT_EQ(members.UsersInChannel(), 2u);
}

TEST(ChatMembersTest, TheServersListReplacesEveryRowAndTheOpsHolder) {
  ChatMembers members;
  members.AddUser("me", "0");
  members.SetUserList(ReadMemberList("bob,bob|2"));
  EXPECT_FALSE(members.UserInChat("me"));
  EXPECT_EQ(members.UserWithOps(), "bob");
  EXPECT_EQ(members.Members(), (std::vector<ChatMember>{{"bob", "2"}}));
}

struct InChatCase {
  std::string name;
  bool inChat;
  std::string index;
};

// Makes gtest name a failing row by its looked-up name instead of dumping the struct's bytes.
void PrintTo(const InChatCase& row, std::ostream* out) {
  *out << '"' << row.name << '"';
}

class UserInChatTest : public testing::TestWithParam<InChatCase> {};

TEST_P(UserInChatTest, FindsNamesExactlyAndNumbersByTheWholePartOfAnIndex) {
  const ChatMembers members = ThreeMembers();
  EXPECT_EQ(members.UserInChat(GetParam().name), GetParam().inChat);
  EXPECT_EQ(members.UserIndex(GetParam().name), GetParam().index);
}

// UserIndex finds rows by name only, so a number that UserInChat accepts still gives an empty
// index.
INSTANTIATE_TEST_SUITE_P(
    Names, UserInChatTest,
    testing::Values(InChatCase{"bob", true, "2"}, InChatCase{"Bob", false, ""},
                    InChatCase{"", false, ""},
                    // A number finds the member with that index, but names no row.
                    InChatCase{"2", true, ""}, InChatCase{"1", true, ""},
                    InChatCase{"3", false, ""}, InChatCase{"2.5", false, ""},
                    // cy's index "x" is not a number and matches none.
                    InChatCase{"0", false, ""}));

// 5.9 matches 5 but not 6, so the index is cut to its whole part, not rounded.
TEST(ChatMembersTest, TheWholePartOfAFractionalIndexIsCompared) {
  ChatMembers members;
  members.AddUser("eve", "5.9");
  EXPECT_TRUE(members.UserInChat("5"));
  EXPECT_FALSE(members.UserInChat("6"));
}

}  // namespace
}  // namespace orvane
