#pragma once

#include <ostream>
#include <string>

#include "server/store/OpenStore.h"

namespace orvane::server {

/// A new, empty school database: the schema, the group "Administrators" with the user "Admin"
/// and the group "Students" with the user "Default" (whose group new users start in). Their
/// passwords are generated and printed once.
class FreshDatabase {
 public:
  /// Refuses an existing file, whose file appears only once it is complete; a shared database
  /// is filled when it has no users yet. Returns the exit code.
  static int Create(const StoreLocation& location, std::ostream& out, std::ostream& error);
};

}  // namespace orvane::server
