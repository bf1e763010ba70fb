#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// One user as the user manager's feed reports him: name, score count, connected, the test he
/// is taking, his question number, his last action and his alias, joined by "||".
struct UserManagerRecord {
  std::string name;
  std::string scores;  ///< the number of his gradebook entries, as text
  bool active = false;
  std::string test;
  std::string question;
  std::string lastAction;
  std::string alias;  ///< may be empty

  bool operator==(const UserManagerRecord&) const = default;
};

/// Missing fields read as empty; "active" is set when its field reads as true ("True", "-1").
UserManagerRecord ReadUserManagerRecord(std::string_view text);
/// Writes "active" as "True" or "False".
std::string WriteUserManagerRecord(const UserManagerRecord& record);

}  // namespace orvane
