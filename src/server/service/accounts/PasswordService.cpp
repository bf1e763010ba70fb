/*
 * Handles a signed-in user's request to change his own password. The new password comes from the
 * request parameter and is checked against the chosen-password rules with the configured minimum
 * length. It is then hashed on the hashing pool at the configured cost and stored under the
 * session's user name through the commit queue. A rule's reason is sent back with a full stop
 * added; every later failure gets the same "could not be changed" error, and success gets
 * kPasswordChangedCommand.
 */
#include "server/service/accounts/PasswordService.h"

#include "core/transport/Commands.h"
#include "server/security/PasswordHasher.h"
#include "server/service/accounts/AccountRules.h"
#include "server/service/dispatch/RunOnHashingPool.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"

namespace orvane::server {
namespace {

// The one answer for a failed hash, store status or storage exception, so the client learns
// nothing more about which step failed.
void NotChanged(Request& request) {
  request.Reply(kOtherErrorCommand, "", "The password could not be changed.");
}

}  // namespace

void PasswordService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kChangePasswordCommand, Access::SignedIn,
                 [this](Request& request) { ChangePassword(request); });
}

void PasswordService::ChangePassword(Request& request) {
  const std::string& password = request.Message().RequestParam;
  // An empty reason means the password passed; any other text is the refusal, e.g. "too short"
  // becomes "too short.".
  if (std::string reason = CheckChosenPassword(password, m_context.config.minPasswordLength);
      !reason.empty()) {
    request.Reply(kOtherErrorCommand, "", reason + ".");
    return;
  }
  // The user name is taken from the session when the request arrives, so the hash is stored under
  // that name even though the store step runs only after hashing.
  RunOnHashingPool(
      m_context, request,
      [password, cost = m_context.config.passwordCost] {
        return PasswordHasher::Hash(password, cost);
      },
      [this, userName = request.Session().userName](Request& resumed,
                                                    const std::optional<std::string>& hash) {
        // No hash from the pool means the password was not hashed, so nothing is written to the
        // store.
        if (!hash) return NotChanged(resumed);
        StoreThen(
            m_context.commits, resumed,
            [userName, hash = *hash](Store& store) {
              return store.SetPasswordHash(userName, hash);
            },
            [userName](Request& stored, StoreStatus status) {
              // Any status other than Ok, such as a user who vanished while hashing, is answered
              // as the same failure.
              if (status != StoreStatus::Ok) return NotChanged(stored);
              Log::Info("{}: {} changed the password", stored.PeerText(), userName);
              stored.Reply(kPasswordChangedCommand, "", "");
            },
            [](Request& failing, const std::exception& error) {
              Log::Error("{}: changing the password failed: {}", failing.PeerText(), error.what());
              NotChanged(failing);
            });
      });
}

}  // namespace orvane::server
