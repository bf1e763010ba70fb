/*
 * Raises the soft RLIMIT_NOFILE limit to the hard limit and logs the outcome at debug level; any
 * failure only logs and returns.
 */
#include "server/app/OpenFileLimit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "server/util/Log.h"

namespace orvane::server {

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    Log::Debug("open files: the limit cannot be read: {}", std::strerror(errno));
    return;
  }
  // When the soft limit already equals the hard limit there is nothing to raise.
  if (limit.rlim_cur == limit.rlim_max) {
    Log::Debug("open files: limit {}", limit.rlim_cur);
    return;
  }
  // The old soft value is kept for the log lines, since the call below overwrites limit.rlim_cur.
  const rlim_t soft = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
    Log::Debug("open files: the limit stays {}: {}", soft, std::strerror(errno));
    return;
  }
  Log::Debug("open files: limit raised from {} to {}", soft, limit.rlim_cur);
}

}  // namespace orvane::server
