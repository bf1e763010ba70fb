#pragma once

#include <cstdint>
#include <string>

#include "core/session/ServerSettings.h"

namespace orvane {

/// The sign-in session's state that the windows read and set: who is signed in, with which group
/// and permissions, and how the connection stands. Which windows are open is the application's
/// window registry's to say.
struct SessionState {
  bool LoginSuccess = false;
  bool WaitingForResponse = false;  ///< a request has been handed over and not yet gone out
  bool WaitForNoop = false;         ///< a keep-alive "NOOP" awaits its answer
  bool ExitApp = false;             ///< the next connection loss ends the program
  bool ImageRetrieved = false;
  bool ImageError = false;
  bool UseNTAuth = false;  ///< signed in (or signing in) under the workstation's identity
  bool ReceivingData = false;
  bool AutoLoadedTest = false;
  bool ScoreAcknowledged = false;  ///< the server confirmed the last score sent ("Score->OK")
  std::string ScoredTestID;        ///< the test whose score was sent last
  std::int16_t PercentReceived = 0;
  std::string LastConnectedAddress;
  std::string NTUser;
  std::string NTCompName;
  std::string UserGroup;
  std::string Username;
  std::string UserPermissions;
  std::string FullUsername;  ///< the user name as typed at the successful login
  std::string AutoLoadTest;
  ServerSettings ServerSetting;
};

}  // namespace orvane
