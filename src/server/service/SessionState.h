#pragma once

#include <string>

namespace orvane::server {

/// What the server knows about the client on one connection.
struct SessionState {
  /// Set when the connection was accepted over the connection limit: every request, "Init"
  /// first of all, is answered "Error->InitFailed".
  std::string initRefusal;
  /// "Init->Echo" told this client "UseNTAuth=True"; such a client ends when the server
  /// closes the connection after "LogOut".
  bool ntAuthOffered = false;
  bool signedIn = false;
  bool signedInByIdentity = false;
  std::string userName;  ///< as stored, whatever letter case the client typed
  std::string group;
  std::string permissions;
  std::string computerName;  ///< the workstation's word; for the log only

  /// Forgets the signed-in user and keeps what belongs to the connection.
  void SignOut() {
    signedIn = false;
    signedInByIdentity = false;
    userName.clear();
    group.clear();
    permissions.clear();
    computerName.clear();
  }
};

}  // namespace orvane::server
