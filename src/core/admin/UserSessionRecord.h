#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// A user's live session as the user editor polls it: the address and port of his
/// connection, his computer's name, the statement of the question he is on, the option he has
/// selected, whether it is correct and its weight, joined by "||".
struct UserSessionRecord {
  std::string address;
  std::string computerName;
  std::string statement;
  std::string selectedOption;
  std::string isCorrect;
  std::string weight;

  bool operator==(const UserSessionRecord&) const = default;
};

/// Missing fields read as empty.
UserSessionRecord ReadUserSessionRecord(std::string_view text);
std::string WriteUserSessionRecord(const UserSessionRecord& record);

}  // namespace orvane
