/*
 * Tests one numbered flag in a comma-separated permission list.
 */
#include "core/session/Permissions.h"

#include <optional>
#include <string>
#include <vector>

#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

namespace orvane {

bool HasPermission(std::string_view permissions, int perm) {
  if (perm < 0) return false;
  const std::vector<std::string> flags = Split(permissions, ",");
  // A list "1,0" has flags 0 and 1; asking for flag 2 is out of range and not set.
  if (static_cast<std::size_t>(perm) >= flags.size()) return false;
  const std::optional<double> flag = ReadNumber(flags[static_cast<std::size_t>(perm)]);
  return flag.has_value() && *flag == 1.0;
}

}  // namespace orvane
