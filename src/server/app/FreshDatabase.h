#pragma once

#include <ostream>
#include <string>

namespace orvane::server {

/// A new, empty school database: the schema, the group "Administrators" with the user "Admin"
/// and the group "Students" with the user "Default" (whose group new users start in). Their
/// passwords are generated and printed once.
class FreshDatabase {
 public:
  /// Refuses an existing file. The file appears only once it is complete. Returns the exit
  /// code.
  static int Create(const std::string& databasePath, std::ostream& out, std::ostream& error);
};

}  // namespace orvane::server
