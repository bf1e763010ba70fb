#pragma once

#include <memory>
#include <string>

#include "server/service/clients/ClientChannel.h"
#include "server/service/cluster/RelayedSession.h"

namespace orvane::server {

/// One sign-in of a client of some server process, as every process's services keep him in
/// their tables (chat channels, the help-desk queue, the administrators' feeds). His session is
/// what the relay has told of it so far, so it reads alike in every process at the same point
/// of the relay's messages, even while his own connection has moved on. In his own process what
/// is sent to him goes to his connection while this sign-in lasts; elsewhere it goes nowhere,
/// since his own process hears the same messages, runs the same services and sends it there.
class ClusterMember : public ClientChannel {
 public:
  /// A member of another process: `connection` is null, and the peer is that process.
  ClusterMember(std::string name, SessionState session, std::string peerText,
                const std::shared_ptr<ClientChannel>& connection = nullptr)
      : m_name(std::move(name)),
        m_session(std::move(session)),
        m_peerText(std::move(peerText)),
        m_connection(connection) {}

  /// The cluster-wide name of the sign-in: the process's id, a dot, and a number.
  const std::string& Name() const { return m_name; }
  /// Makes the session show the relayed activity.
  void Show(const RelayedSession& relayed) { relayed.ApplyTo(m_session); }
  /// The sign-in is over; from now on what is sent to him goes nowhere. `disconnected` tells
  /// whether his connection closed, rather than signing out.
  void Leave(bool disconnected);
  /// His connection in this process while the sign-in lasts; null elsewhere and after it.
  std::shared_ptr<ClientChannel> Connection() const { return m_connection.lock(); }

  void Reply(std::string_view code, std::string_view param, std::string_view data) override;
  bool CancelReply(std::string_view code) override;
  void CloseAfterSending() override;
  void Hold() override;
  void Resume() override;
  bool IsClosed() const override { return m_disconnected; }

  SessionState& Session() override { return m_session; }
  const SessionState& Session() const override { return m_session; }
  asio::ip::address PeerAddress() const override;
  const std::string& PeerText() const override { return m_peerText; }

 private:
  std::string m_name;
  SessionState m_session;
  std::string m_peerText;
  std::weak_ptr<ClientChannel> m_connection;
  /// The connection held through this member, and how many times.
  std::weak_ptr<ClientChannel> m_heldConnection;
  int m_holds = 0;
  bool m_disconnected = false;
};

}  // namespace orvane::server
