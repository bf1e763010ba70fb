/*
 * Decides the user editor's mode and checks what was typed before a save, returning a message for
 * a problem or nothing.
 */
#include "core/admin/UserEditorRules.h"

#include "core/transport/Commands.h"

namespace orvane {

// Never yields Registration; only an exact match with kNewUserKey opens a new user.
UserEditMode EditModeFor(std::string_view recordName) {
  return recordName == kNewUserKey ? UserEditMode::NewUser : UserEditMode::EditUser;
}

bool KeepsUserName(std::string_view oldUserName) {
  return oldUserName == "Admin" || oldUserName == "Default";
}

std::optional<std::string> UserFieldsProblem(std::string_view name, std::string_view alias,
                                             std::string_view aliasCaption) {
  // Checks stop at the first failure, so an empty name hides a comma in the alias.
  if (name.empty()) return "Please enter a user name.";
  if (name.find(',') != std::string_view::npos) return "The user name cannot contain a comma.";
  if (alias.find(',') != std::string_view::npos)
    return "The " + std::string(aliasCaption) + " cannot contain a comma.";
  return std::nullopt;
}

std::optional<std::string> PasswordProblem(UserEditMode mode, std::string_view password) {
  if (mode != UserEditMode::EditUser && password.empty()) return "Please enter a password.";
  return std::nullopt;
}

}  // namespace orvane
