#pragma once

#include <string>

#include "server/service/ClientChannel.h"

namespace orvane::server {

/// A client signed in on another server process, as this process's services keep him in their
/// tables (chat channels, invitations). What is sent to him goes nowhere: his own process hears
/// the same relayed messages, runs the same services and sends it to him there.
class RemoteClient : public ClientChannel {
 public:
  RemoteClient(SessionState session, std::string processId)
      : m_session(std::move(session)), m_peerText("process " + processId) {}

  void Reply(std::string_view, std::string_view, std::string_view) override {}
  bool CancelReply(std::string_view) override { return false; }
  void CloseAfterSending() override {}
  void Hold() override {}
  void Resume() override {}
  bool IsClosed() const override { return false; }

  SessionState& Session() override { return m_session; }
  const SessionState& Session() const override { return m_session; }
  asio::ip::address PeerAddress() const override { return {}; }
  const std::string& PeerText() const override { return m_peerText; }

 private:
  SessionState m_session;
  std::string m_peerText;
};

}  // namespace orvane::server
