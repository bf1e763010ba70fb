#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/service/ClientChannel.h"

namespace orvane::server {

/// What a signed-in client did that the administrators' feeds report.
enum class ClientActivity {
  SignedIn,
  OpenedTest,
  /// A "Question#" report; the session's last progress holds it.
  AnsweredQuestion,
  Scored,
  /// He was taken out of his test (booted).
  LeftTest,
};

/// The one entry point through which services tell the administrators' feeds (the user
/// manager, the server view) what happened, so no service calls another: the services report,
/// the feeds listen. Departures (sign-out, disconnect) come from the ClientDirectory. The
/// client's session already shows the change when it is reported. Everything runs on the io
/// thread.
class ActivityNotifier {
 public:
  using ClientListener = std::function<void(const ClientChannel& client, ClientActivity what)>;
  /// An account was created (the old name empty), changed or renamed, or deleted (the new name
  /// empty).
  using AccountListener =
      std::function<void(const std::string& oldName, const std::string& newName)>;

  void OnClientActivity(ClientListener listener) {
    m_clientListeners.push_back(std::move(listener));
  }
  void OnAccountChange(AccountListener listener) {
    m_accountListeners.push_back(std::move(listener));
  }

  void Reported(const ClientChannel& client, ClientActivity what) const {
    for (const ClientListener& listener : m_clientListeners) listener(client, what);
  }
  void AccountChanged(const std::string& oldName, const std::string& newName) const {
    for (const AccountListener& listener : m_accountListeners) listener(oldName, newName);
  }

 private:
  std::vector<ClientListener> m_clientListeners;
  std::vector<AccountListener> m_accountListeners;
};

}  // namespace orvane::server
