/*
 * Gives the program's version as the text ORVANE_VERSION holds.
 */
#include "client/platform/ApplicationInfo.h"

namespace orvane::client {

std::string ProgramVersion() {
  return ORVANE_VERSION;
}

}  // namespace orvane::client
