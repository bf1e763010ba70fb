/*
 * Plans typed chat lines in the channel Lobby against one fixed member list. The plan is compared
 * with the expected steps in their order: local joins, system lines, sends to the server and
 * members unlisted after a kick. A line that is not taken is plain chat and plans no step at all.
 */
#include "core/chat/ChatCommand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvane {
namespace {

// name names the case. selected is the member chosen in the list, empty for none. taken says
// whether the line was taken as a command.
struct CommandCase {
  std::string name;
  std::string line;
  /// Who the typing member is; "ann" holds ops in the channel.
  std::string me;
  std::string selected;
  bool taken;
  std::vector<ChatCommandStep> steps;
};

void PrintTo(const CommandCase& row, std::ostream* out) {
  *out << row.line;
}

ChatSystemLine Line(std::string text) {
  return ChatSystemLine{std::move(text)};
}
// The line as forwarded to the server. Its parameter is the channel, the typing member and the
// selected member joined by '.', as in Lobby.bob.carol, or Lobby.bob. when nothing is selected.
ChatSend Command(std::string parameter, std::string line) {
  return ChatSend{"Chat->Command", std::move(parameter), std::move(line)};
}

class PlanChatCommandTest : public testing::TestWithParam<CommandCase> {};

// Every case sees the same members. The kick cases carry the number listed beside the kicked
// member into the kick's parameter: bob's 2 gives Lobby.bob.2, and carol's 3 gives Lobby.carol.3.
TEST_P(PlanChatCommandTest, TakesTheStepsOfTheLine) {
  ChatMembers members;
  members.SetUserList(ReadMemberList("ann,ann|1,bob|2,carol|3"));
  const CommandCase& row = GetParam();
  const ChatCommandPlan plan =
      PlanChatCommand(row.line, ChatCommandContext{"Lobby", row.me, members, row.selected});
  EXPECT_EQ(plan.taken, row.taken);
  EXPECT_EQ(plan.steps, row.steps);
}

// Some taken lines plan no server command: an invite without a name or of a listed member, and a
// kick that names no one or someone absent, end at their lines. A kick without ops, a join without
// a name and a join of an unaddressable name still forward the command after their line, but that
// join plans no ChatJoin. An invite of an unlisted user sends the invite before the command.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlanChatCommandTest,
    testing::Values(
        CommandCase{"PlainLineIsChat", "hello all", "bob", "", false, {}},
        CommandCase{"SlashLaterInTheLineIsChat", "see a/b", "bob", "", false, {}},
        CommandCase{"JoinAlsoGoesToTheServer",
                    "/join lobby2",
                    "bob",
                    "",
                    true,
                    {ChatJoin{"lobby2"}, Command("Lobby.bob.", "/join lobby2")}},
        // The word matches in any letter case; the name keeps its own.
        CommandCase{"JoinInCapitals",
                    "/JOIN Lobby2",
                    "bob",
                    "",
                    true,
                    {ChatJoin{"Lobby2"}, Command("Lobby.bob.", "/JOIN Lobby2")}},
        // Later in the line the name is still cut at character 7 of the whole line, and the
        // line goes nowhere as chat or command.
        CommandCase{"JoinLaterInTheLine", "go to /join x", "bob", "", true, {ChatJoin{"/join x"}}},
        CommandCase{"JoinWithoutAName",
                    "/join",
                    "bob",
                    "",
                    true,
                    {Line("Usage: /join <channel>"), Command("Lobby.bob.", "/join")}},
        CommandCase{"JoinOfANameTheServerCannotAddress",
                    "/join a.b",
                    "bob",
                    "",
                    true,
                    {Line("A channel name may have up to 64 characters and no '.', ',' or '|'."),
                     Command("Lobby.bob.", "/join a.b")}},
        CommandCase{"InviteWithoutAName",
                    "/invite2",
                    "bob",
                    "",
                    true,
                    {Line("Need user to invite!"), Line("Usage: /invite <username>")}},
        CommandCase{"InviteOfAListedMember",
                    "/invite2 carol",
                    "bob",
                    "",
                    true,
                    {Line("User carol is already in this channel!")}},
        CommandCase{"InviteOfAnUnlistedUser",
                    "/invite2 dave",
                    "bob",
                    "",
                    true,
                    {ChatSend{"Chat->InviteUser", "Lobby.dave.", ""},
                     Command("Lobby.bob.", "/invite2 dave")}},
        CommandCase{"KickWithoutOps",
                    "/kick2 carol",
                    "bob",
                    "",
                    true,
                    {Line("You do not have ops permission to do that!"),
                     Command("Lobby.bob.", "/kick2 carol")}},
        CommandCase{"KickByTheOpsHolder",
                    "/kick2 bob",
                    "ann",
                    "",
                    true,
                    {ChatSend{"Chat->KickUser", "Lobby.bob.2", ""}, ChatUnlist{"bob"},
                     Command("Lobby.ann.", "/kick2 bob")}},
        CommandCase{"KickOfTheSelectedMember",
                    "/kick2",
                    "ann",
                    "carol",
                    true,
                    {ChatSend{"Chat->KickUser", "Lobby.carol.3", ""}, ChatUnlist{"carol"},
                     Command("Lobby.ann.carol", "/kick2")}},
        CommandCase{"KickWithNoNameAndNoSelection",
                    "/kick2",
                    "ann",
                    "",
                    true,
                    {Line("Select the member to kick, or name him: /kick2 <username>")}},
        CommandCase{"KickOfSomeoneNotHere",
                    "/kick2 zed",
                    "ann",
                    "",
                    true,
                    {Line("User zed is not in this channel!")}},
        CommandCase{"ServerCommandOnly",
                    "/who",
                    "bob",
                    "carol",
                    true,
                    {Command("Lobby.bob.carol", "/who")}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane
