#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The texts a chat window shows and the boxes about a channel, as the users of the system know
// them word for word.

/// One transcript line: the message alone when it has no sender (a system line), otherwise the
/// sender, "> " and the message.
std::string TranscriptLine(std::string_view uName, std::string_view uMessage);

/// The system line of a member arriving in the chat.
std::string EnteredLine(std::string_view uName);
/// The system line of a member leaving the chat.
std::string LeftLine(std::string_view uName);

/// The chat window's caption: "Chat" until a member has been listed in it, then "Chat - " and
/// the channel.
std::string ChatCaption(std::string_view channel, bool memberListed);

/// The question an invitation asks.
std::string InvitationQuestion(std::string_view inviter, std::string_view channel);
/// The box shown when the server says the user is banned; parameter is the message's own.
std::string BannedMessage(std::string_view parameter);
/// The box shown when the user has been put out of a channel.
std::string KickedMessage(std::string_view channel);
/// The notice sent back to a channel when a line set off a trigger of the running test.
std::string TriggeredNotice(std::string_view user, std::string_view testCaption);

/// Why a text cannot be opened as a channel.
std::string ChannelNameRule();

}  // namespace orvane
