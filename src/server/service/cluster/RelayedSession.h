#pragma once

#include <cstddef>
#include <optional>

#include "server/service/clients/ActivityNotifier.h"
#include "server/service/clients/SessionState.h"
#include "server/service/cluster/RelayTopics.h"

namespace orvane::server {

/// A client's activity as the other server processes hear of it: what he did, and what their
/// services show of his session since (his open test, whether it is scored, the question he
/// is on). Every message carries the whole of it, so the latest one heard tells how he stands.
struct RelayedSession {
  ClientActivity what = ClientActivity::SignedIn;
  std::string testId;
  bool testScored = false;
  std::optional<QuestionProgress> lastProgress;

  static RelayedSession Of(const SessionState& session, ClientActivity what);
  /// Makes the session show this, leaving what it holds of the connection and the sign-in.
  void ApplyTo(SessionState& session) const;

  /// The fields after the first `first` of a message.
  RelayTopics::Fields Write() const;
  /// What Write wrote from field `first` on; nothing when the fields are not that.
  static std::optional<RelayedSession> Read(const RelayTopics::Fields& fields, std::size_t first);
};

}  // namespace orvane::server
