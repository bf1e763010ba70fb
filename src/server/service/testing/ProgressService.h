#pragma once

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/service/testing/AttemptRecorder.h"

namespace orvane::server {

/// The state of a test in progress as the client reports it (question order, question progress,
/// variable changes), kept per connection for the test last opened and, through the
/// AttemptRecorder, on the disk as the attempt; its saved session (saving one and getting it
/// back). Getting it back resumes the attempt left unfinished on any workstation, with the time
/// left as the server counted it, and fences off the older sign-in that had it.
class ProgressService {
 public:
  ProgressService(ServerContext& context, AttemptRecorder& attempts)
      : m_context(context), m_attempts(attempts) {}

  void Register(Dispatcher& dispatcher);

 private:
  void SaveSession(Request& request);
  void GetSession(Request& request);

  ServerContext& m_context;
  AttemptRecorder& m_attempts;
};

}  // namespace orvane::server
