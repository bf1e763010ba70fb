#include "server/service/PasswordService.h"

#include <spdlog/spdlog.h>

#include <asio/post.hpp>

#include "server/net/Connection.h"
#include "server/security/PasswordHasher.h"
#include "server/service/AccountRules.h"

namespace orvane::server {

void PasswordService::Register(Dispatcher& dispatcher) {
  dispatcher.Add("ChangePWD", Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   ChangePassword(connection, message);
                 });
}

void PasswordService::ChangePassword(Connection& connection, const CommandMessage& message) {
  if (std::string reason = CheckPassword(message.RequestParam); !reason.empty()) {
    connection.Reply("Error->Other", "", reason + ".");
    return;
  }
  connection.Hold();
  const std::string userName = connection.Session().userName;
  m_context.hashing.Post([this, weak = connection.weak_from_this(), userName,
                          password = message.RequestParam] {
    auto hash = PasswordHasher::Hash(password);
    asio::post(m_context.io, [this, weak, userName, hash] {
      auto connection = weak.lock();
      if (!connection || connection->IsClosed()) return;
      // Storage failures must not leave the connection held.
      try {
        if (hash && m_context.store.SetPasswordHash(userName, *hash) == StoreStatus::Ok) {
          spdlog::info("{}: {} changed the password", connection->PeerText(), userName);
          connection->Reply("Status->PWDChanged", "", "");
        } else {
          connection->Reply("Error->Other", "", "The password could not be changed.");
        }
      } catch (const StoreError& error) {
        spdlog::error("{}: changing the password failed: {}", connection->PeerText(), error.what());
        connection->Reply("Error->Other", "", "The password could not be changed.");
      }
      connection->Resume();
    });
  });
}

}  // namespace orvane::server
