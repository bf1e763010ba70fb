/*
 * Builds the fixed sentences the chat window and its channel boxes show by joining the given names
 * and channels into set wording. Each function is stateless and changes nothing it is given.
 */
#include "core/chat/ChatTexts.h"

#include "core/chat/ChannelName.h"

namespace orvane {

std::string TranscriptLine(std::string_view uName, std::string_view uMessage) {
  // An empty sender marks a system line, so the message is returned as it is, with no "> " in
  // front.
  if (uName.empty()) return std::string(uMessage);
  return std::string(uName) + "> " + std::string(uMessage);
}

std::string EnteredLine(std::string_view uName) {
  return std::string(uName) + " Has entered the chat!";
}

std::string LeftLine(std::string_view uName) {
  return std::string(uName) + " Has left the chat!";
}

std::string ChatCaption(std::string_view channel, bool memberListed) {
  // The channel is used only once a member has been listed: ChatCaption("lab", true) gives "Chat -
  // lab", while ChatCaption("lab", false) gives "Chat".
  return memberListed ? "Chat - " + std::string(channel) : std::string("Chat");
}

std::string InvitationQuestion(std::string_view inviter, std::string_view channel) {
  // The pieces are joined as users have always read them, "to" twice included.
  return "User " + std::string(inviter) + " has invited you to " + "to chat channel " +
         std::string(channel) + ". Would you like to join " + "this channel?";
}

std::string BannedMessage(std::string_view parameter) {
  return "You are banned from channel " + std::string(parameter);
}

std::string KickedMessage(std::string_view channel) {
  return "You have been Kicked from " + std::string(channel);
}

std::string TriggeredNotice(std::string_view user, std::string_view testCaption) {
  return std::string(user) + " has triggered an event for test " + std::string(testCaption);
}

std::string ChannelNameRule() {
  // The limit is read from kMaxChannelNameLength, so this text follows any change to that
  // constant.
  return "A channel name may have up to " + std::to_string(kMaxChannelNameLength) +
         " characters and no '.', ',' or '|'.";
}

}  // namespace orvane
