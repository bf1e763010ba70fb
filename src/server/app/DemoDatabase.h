#pragma once

#include <ostream>
#include <string>

namespace orvane::server {

/// The demo database built from a demo folder: demo.toml names the groups, the accounts and
/// the groups that get every test of tests/. Passwords are generated for each new database and
/// printed once, at creation; none is written anywhere else.
class DemoDatabase {
 public:
  /// Creates the database at `databasePath` unless the file exists. The file appears only
  /// once it is complete, so an interrupted creation is simply done again next time.
  /// Returns the exit code (0 when the database is ready).
  static int Ensure(const std::string& demoDir, const std::string& databasePath, std::ostream& out,
                    std::ostream& error);
};

}  // namespace orvane::server
