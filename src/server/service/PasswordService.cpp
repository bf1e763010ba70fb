/*
 * Handles the signed-in user's change of his own password. The new password from the request
 * parameter is checked against the account rules first. It is then hashed on the hashing pool,
 * away from the io thread, and the hash is stored for the session's user once the request resumes
 * on the io thread. The request stays held while hashing runs, so the sender's later requests wait
 * behind it.
 */
#include "server/service/PasswordService.h"

#include <spdlog/spdlog.h>

#include "core/transport/Commands.h"
#include "server/security/PasswordHasher.h"
#include "server/service/AccountRules.h"
#include "server/service/RunOnHashingPool.h"

namespace orvane::server {

void PasswordService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kChangePasswordCommand, Access::SignedIn,
                 [this](Request& request) { ChangePassword(request); });
}

void PasswordService::ChangePassword(Request& request) {
  const std::string& password = request.Message().RequestParam;
  // A non-empty reason means refusal: it goes back with a period appended, and nothing is hashed
  // or stored.
  if (std::string reason = CheckChosenPassword(password, m_context.config.minPasswordLength);
      !reason.empty()) {
    request.Reply(kOtherErrorCommand, "", reason + ".");
    return;
  }
  RunOnHashingPool(
      m_context, request,
      [password, cost = m_context.config.passwordCost] {
        return PasswordHasher::Hash(password, cost);
      },
      [this, userName = request.Session().userName](Request& resumed,
                                                    const std::optional<std::string>& hash) {
        // Storage failures are answered here: the dispatcher's guard is long gone.
        try {
          // A missing hash and any store status other than Ok get the same refusal; only a
          // successful write is logged and confirmed.
          if (hash && m_context.store.SetPasswordHash(userName, *hash) == StoreStatus::Ok) {
            spdlog::info("{}: {} changed the password", resumed.PeerText(), userName);
            resumed.Reply(kPasswordChangedCommand, "", "");
          } else {
            resumed.Reply(kOtherErrorCommand, "", "The password could not be changed.");
          }
        } catch (const StoreError& error) {
          spdlog::error("{}: changing the password failed: {}", resumed.PeerText(), error.what());
          resumed.Reply(kOtherErrorCommand, "", "The password could not be changed.");
        }
      });
}

}  // namespace orvane::server
