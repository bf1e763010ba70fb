#pragma once

#include <string_view>

namespace orvane {

/// The permission flags of a user, numbered as they stand in the permission list.
namespace Permission {
enum Flag : int {
  AdminTools = 0,  ///< the "&Admin Tools" menu and the administration windows
};
}  // namespace Permission

/// The permission flag numbered perm (from 0) of a comma-separated permission list is set: it
/// reads as the number 1. Any other number, a text that is not a number, and a missing flag
/// are not set. Flag 0 grants the administration tools.
bool HasPermission(std::string_view permissions, int perm);

}  // namespace orvane
