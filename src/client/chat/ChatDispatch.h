#pragma once

#include <string>

#include "core/session/ChatAddress.h"
#include "core/transport/CommandMessage.h"

namespace orvane::client {

class ChatChannels;
class ChatFrm;
class ClientSession;

/// The dispatcher's rows for chat: invitations, member lists, bans, ops and members coming and
/// going, and showing a chat line. Each opens the channel's window first when the message calls
/// for it, with the user the message is for as the own name (the signed-in user when it names
/// none). A message whose channel part cannot name a channel is dropped. Every message but a
/// system line shows the user is in the channel; a system line to a window he has not yet been
/// shown into is the server's refusal of his entry, which closes the window with its reason.
class ChatDispatch {
 public:
  ChatDispatch(ClientSession& session, ChatChannels& chatForms)
      : m_session(session), m_chatForms(chatForms) {}

  /// "Chat->Invite": asks the user; Yes enters the channel, No or Cancel declines.
  void Invite(const orvane::CommandMessage& message);
  /// "Chat->UserList": the member list of the channel named by the whole parameter.
  void UserList(const orvane::CommandMessage& message);
  /// "Chat->Banned": says so and closes the channel.
  void Banned(const orvane::CommandMessage& message);
  /// "Chat->SetOps": the user of the address holds ops now.
  void SetOps(const orvane::CommandMessage& message);
  /// "Chat->AddUser": a member came, the data is his index.
  void AddUser(const orvane::CommandMessage& message);
  /// "Chat->RemoveUser": a member left; when it is the user himself he has been put out.
  void RemoveUser(const orvane::CommandMessage& message);
  /// A "ChatData" line that is to be shown. An own line (one that came back after going out)
  /// shows only in a window that is still open, so closing a window right after sending does
  /// not open it again.
  void ShowLine(const orvane::CommandMessage& message, bool own);
  /// The notice back to a channel whose line set off a trigger of the running test: "ChatData"
  /// when its window is open, "ChatDataSilent" when not.
  void SendTriggerNotice(const std::string& channel, const std::string& user,
                         const std::string& testCaption);

 private:
  /// The channel's window, opened for the user the address is for when needed, the user in it.
  ChatFrm& EnteredWindow(const orvane::ChatAddress& address);

  ClientSession& m_session;
  ChatChannels& m_chatForms;
};

}  // namespace orvane::client
