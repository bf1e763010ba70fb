#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace orvane::server {

/// The operator's group, user and test commands on a store. Each returns the process exit
/// code (0 done, 1 refused) and writes its result to `out`, its complaint to `error`.
/// Passwords arrive as arguments of these calls only, never from the command line itself.
class AdminCommands {
 public:
  AdminCommands(Store& store, std::ostream& out, std::ostream& error)
      : m_store(store), m_out(out), m_error(error) {}

  int AddGroup(const std::string& name, const std::string& permissions,
               const std::string& authorization);
  int ListGroups();
  int AddUser(const std::string& name, const std::string& group, const std::string& alias,
              const std::string& password);
  int SetPassword(const std::string& name, const std::string& password);
  int RemoveUser(const std::string& name);
  int ListUsers();
  /// Imports the test document file and grants it to the groups.
  int ImportTest(const std::string& path, const std::string& id,
                 const std::vector<std::string>& groups);
  /// The user's gradebook entries in the order they were recorded: test, name, score, kind.
  int ListScores(const std::string& userName);
  /// Stores the picture file under its file name, replacing one of that name.
  int ImportPicture(const std::string& path);

  /// The largest picture accepted; clients keep a whole picture in memory.
  static constexpr std::uintmax_t kMaxPictureSize = 64 * 1024 * 1024;

 private:
  int Fail(const std::string& message);

  Store& m_store;
  std::ostream& m_out;
  std::ostream& m_error;
};

}  // namespace orvane::server
