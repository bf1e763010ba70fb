#pragma once

#include <string>
#include <string_view>

#include "server/security/LoginThrottle.h"
#include "server/service/cluster/RelayTopics.h"

namespace orvane::server {

/// Failed logins counted alike by every server process on the database, so a guesser who
/// spreads his guesses over the processes meets the same locks as on one. A failure or a
/// success is recorded in this process's LoginThrottle at once and relayed; each other process
/// records it when it hears it, by its own clock. The locks are read from the LoginThrottle.
class SharedLoginThrottle {
 public:
  SharedLoginThrottle(RelayTopics& topics, LoginThrottle& throttle);

  void RecordFailure(std::string_view name, std::string_view address,
                     LoginThrottle::Clock::time_point now);
  /// A sign-in that proved the password.
  void RecordSuccess(std::string_view name);
  /// The operator lets the name sign in again, whatever any process counts of it.
  void Unlock(std::string_view name);

 private:
  void Heard(const RelayTopics::Fields& fields);
  void Forget(std::string_view name);

  RelayTopics& m_topics;
  LoginThrottle& m_throttle;
};

}  // namespace orvane::server
