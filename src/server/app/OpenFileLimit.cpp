#include "server/app/OpenFileLimit.h"

#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace orvane::server {

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    spdlog::debug("open files: the limit cannot be read: {}", std::strerror(errno));
    return;
  }
  if (limit.rlim_cur == limit.rlim_max) {
    spdlog::debug("open files: limit {}", limit.rlim_cur);
    return;
  }
  const rlim_t soft = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
    spdlog::debug("open files: the limit stays {}: {}", soft, std::strerror(errno));
    return;
  }
  spdlog::debug("open files: limit raised from {} to {}", soft, limit.rlim_cur);
}

}  // namespace orvane::server
