#include "client/chat/ChatDispatch.h"

#include <optional>

#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/chat/ChannelName.h"
#include "core/chat/ChatTexts.h"
#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"

namespace orvane::client {
namespace {

/// The address of a chat message whose channel part can name a channel.
std::optional<orvane::ChatAddress> ChannelAddress(const orvane::CommandMessage& message) {
  orvane::ChatAddress address = orvane::SplitChatAddress(message.RequestParam);
  if (!orvane::IsChannelName(address.channel)) return std::nullopt;
  return address;
}

/// The own name in a window a message opens: the user the message is for, or the signed-in
/// user when it names none.
std::string OwnNameFor(const orvane::ChatAddress& address, const ClientSession& session) {
  return address.newFor.empty() ? session.State().Username : address.newFor;
}

}  // namespace

void ChatDispatch::Invite(const orvane::CommandMessage& message) {
  const auto address = ChannelAddress(message);
  if (!address) return;
  const std::string& inviter = message.RequestData;
  const PromptAnswer answer = m_session.Prompts().AskYesNoCancel(
      FromWire(orvane::InvitationQuestion(inviter, address->channel)), {}, PromptIcon::Question);
  const std::string& ownName = m_session.State().Username;
  if (answer == PromptAnswer::Yes) {
    // The window's request for the member list is the acceptance.
    m_chatForms.InitChat(address->channel, ownName).BringToFront();
  } else {
    m_session.SendData(orvane::kChatDeclineInviteCommand,
                       address->channel + "." + orvane::AddressedName(ownName), inviter);
  }
}

void ChatDispatch::UserList(const orvane::CommandMessage& message) {
  // The server names the channel bare, as it was asked for; anything else is not a list of
  // one of this client's windows.
  const auto address = ChannelAddress(message);
  if (!address || address->channel != message.RequestParam) return;
  EnteredWindow(*address).SetUserList(message.RequestData);
}

void ChatDispatch::Banned(const orvane::CommandMessage& message) {
  const auto address = ChannelAddress(message);
  if (!address) return;
  m_session.Prompts().Inform(FromWire(orvane::BannedMessage(message.RequestParam)), {},
                             PromptIcon::Critical);
  m_chatForms.CloseChatChannel(address->channel);
}

void ChatDispatch::SetOps(const orvane::CommandMessage& message) {
  const auto address = ChannelAddress(message);
  if (!address) return;
  EnteredWindow(*address).SetUserWithOps(address->user);
}

void ChatDispatch::AddUser(const orvane::CommandMessage& message) {
  const auto address = ChannelAddress(message);
  if (!address || address->user.empty()) return;
  EnteredWindow(*address).AddUser(address->user, message.RequestData);
}

void ChatDispatch::RemoveUser(const orvane::CommandMessage& message) {
  const auto address = ChannelAddress(message);
  if (!address || address->user.empty()) return;
  ChatFrm& window = EnteredWindow(*address);
  window.RemoveUser(address->user);
  // User names are one whatever their letter case, as the server keeps them.
  if (orvane::FoldKey(address->user) != orvane::FoldKey(window.getMeUser())) return;
  m_chatForms.CloseChatChannel(address->channel);
  m_session.Prompts().Inform(FromWire(orvane::KickedMessage(address->channel)));
}

void ChatDispatch::ShowLine(const orvane::CommandMessage& message, bool own) {
  const auto address = ChannelAddress(message);
  if (!address || message.RequestData.empty()) return;
  if (own) {
    if (ChatFrm* window = m_chatForms.ChatForm(address->channel)) {
      window->AddChat(address->user, message.RequestData);
    }
    return;
  }
  ChatFrm* open = m_chatForms.ChatForm(address->channel);
  if (open != nullptr && !open->Entered() && address->user.empty()) {
    // The server answers an entry with the member list; a notice instead says why he may not
    // come in. Left open, the window would take lines that go nowhere.
    m_chatForms.CloseChatChannel(address->channel);
    m_session.Prompts().Inform(FromWire(message.RequestData), "Chat", PromptIcon::Warning);
    return;
  }
  ChatFrm& window = address->user.empty()
                        ? m_chatForms.InitChat(address->channel, OwnNameFor(*address, m_session))
                        : EnteredWindow(*address);
  window.AddChat(address->user, message.RequestData);
}

ChatFrm& ChatDispatch::EnteredWindow(const orvane::ChatAddress& address) {
  ChatFrm& window = m_chatForms.InitChat(address.channel, OwnNameFor(address, m_session));
  window.MarkEntered();
  return window;
}

void ChatDispatch::SendTriggerNotice(const std::string& channel, const std::string& user,
                                     const std::string& testCaption) {
  const char* code = m_chatForms.IsChannelOpen(channel) ? orvane::kChatDataCommand
                                                        : orvane::kChatDataSilentCommand;
  m_session.SendData(code, channel + "..", orvane::TriggeredNotice(user, testCaption));
}

}  // namespace orvane::client
