#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/service/clients/ClientChannel.h"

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
/// the ClusterClients relay it to every process, and the feeds listen there. Departures (sign-out,
/// disconnect) come from the ClientDirectory. The client's session already shows the change when it
/// is reported. Everything runs on the io thread.
class ActivityNotifier {
 public:
  using ClientListener = std::function<void(const ClientChannel& client, ClientActivity what)>;
  /// An account was created (the old name empty), changed or renamed, or deleted (the new name
  /// empty).
  using AccountListener =
      std::function<void(const std::string& oldName, const std::string& newName)>;
  /// What a changed account is now, for the sessions signed in as it: its group and that
  /// group's permissions.
  struct AccountGroup {
    std::string group;
    std::string permissions;
  };
  using AccountGroupListener = std::function<void(
      const std::string& oldName, const std::string& newName, const AccountGroup& group)>;

  void OnClientActivity(ClientListener listener) {
    m_clientListeners.push_back(std::move(listener));
  }
  void OnAccountChange(AccountGroupListener listener) {
    m_accountListeners.push_back(std::move(listener));
  }

  void Reported(const ClientChannel& client, ClientActivity what) const {
    for (const ClientListener& listener : m_clientListeners) listener(client, what);
  }
  /// The group is empty for an account deleted, or when the sessions signed in as it keep
  /// theirs.
  void AccountChanged(const std::string& oldName, const std::string& newName,
                      const AccountGroup& group = {}) const {
    for (const AccountGroupListener& listener : m_accountListeners) {
      listener(oldName, newName, group);
    }
  }

 private:
  std::vector<ClientListener> m_clientListeners;
  std::vector<AccountGroupListener> m_accountListeners;
};

}  // namespace orvane::server
