/*
 * Returns the version text that the build supplies as the ORVANE_VERSION macro.
 */
#include "server/util/ServerVersion.h"

namespace orvane::server {

const char* ServerVersion() {
  return ORVANE_VERSION;
}

}  // namespace orvane::server
