/*
 * Pins the exact strings the chat shows: transcript lines, the window caption, and the invitation,
 * ban, kick, trigger, entry and exit messages. Each function is a pure formatter, so every check
 * is a single equality. The wording, capitals and repeated words included, is matched character
 * for character.
 */
#include "core/chat/ChatTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(ChatTextsTest, ATranscriptLineNamesItsSenderUnlessItIsTheSystems) {
  EXPECT_EQ(TranscriptLine("ann", "hello"), "ann> hello");
  // An empty sender marks a system line, which gets no "> " prefix.
  EXPECT_EQ(TranscriptLine("", "Server restarts at noon"), "Server restarts at noon");
  EXPECT_EQ(TranscriptLine("ann", ""), "ann> ");
}

TEST(ChatTextsTest, TheCaptionNamesTheChannelOnceAMemberIsListed) {
  EXPECT_EQ(ChatCaption("Lobby", false), "Chat");
  EXPECT_EQ(ChatCaption("Lobby", true), "Chat - Lobby");
}

TEST(ChatTextsTest, TheBoxesReadAsUsersKnowThem) {
  EXPECT_EQ(InvitationQuestion("bob", "Lobby"),
            "User bob has invited you to to chat channel Lobby. Would you like to join this "
            "channel?");
  EXPECT_EQ(BannedMessage("Lobby"), "You are banned from channel Lobby");
  EXPECT_EQ(KickedMessage("Lobby"), "You have been Kicked from Lobby");
  EXPECT_EQ(TriggeredNotice("bob", "Algebra 1"), "bob has triggered an event for test Algebra 1");
  EXPECT_EQ(EnteredLine("ann"), "ann Has entered the chat!");
  EXPECT_EQ(LeftLine("ann"), "ann Has left the chat!");
}

}  // namespace
}  // namespace orvane
