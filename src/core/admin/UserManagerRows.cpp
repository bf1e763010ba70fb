/*
 * Turns a user manager record into its list row and decides which menu entries the selected user
 * allows.
 */
#include "core/admin/UserManagerRows.h"

#include <optional>

#include "core/util/TextValues.h"

namespace orvane {

std::string UserDisplayName(std::string_view name, std::string_view alias) {
  if (alias.empty()) return std::string(name);
  // Example: name "alee" with alias "Ann Lee" gives "Ann Lee (alee)".
  return std::string(alias) + " (" + std::string(name) + ")";
}

UserManagerRow ShowUserManagerRecord(const UserManagerRecord& record) {
  return UserManagerRow{{record.name, UserDisplayName(record.name, record.alias), record.scores,
                         record.active ? "Yes" : "No", record.test, record.question,
                         record.lastAction}};
}

UserMenuStates UserMenuStatesFor(std::string_view name, std::string_view scores) {
  // For a name shorter than five letters substr returns the whole name, so "Gue" is not protected.
  const bool protectedAccount = name == "Admin" || name.substr(0, 5) == "Guest";
  // Empty or non-numeric scores leave gradebook off, as does "0"; "3" turns it on.
  const std::optional<double> scoreCount = ReadNumber(scores);
  return UserMenuStates{!protectedAccount, !protectedAccount && name != "Default",
                        scoreCount.has_value() && *scoreCount > 0};
}

}  // namespace orvane
