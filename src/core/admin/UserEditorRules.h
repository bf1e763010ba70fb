#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// What the user editor window (`admUserEdit`) is open for, kept there as `uMode`: editing a user
/// who exists, creating a new one, or the registration form a newcomer fills in at sign-in. The
/// numbers are the ones the editor has always used for its mode.
enum class UserEditMode { EditUser = 0, NewUser = 1, Registration = 2 };

/// The mode an editor opens in for a user record: a new user when its name field is the new-user
/// key, else the user it names.
UserEditMode EditModeFor(std::string_view recordName);

/// "Admin" and "Default" keep their names: the editor does not let them be renamed.
bool KeepsUserName(std::string_view oldUserName);

/// Why the typed user name and alias cannot be saved, or nothing when they can. Both travel in
/// records whose fields are separated by ",", so a comma in either would shift every field after
/// it; a user without a name cannot be found again. aliasCaption names the alias box as the
/// window labels it ("alias", or "name" on the registration form).
std::optional<std::string> UserFieldsProblem(std::string_view name, std::string_view alias,
                                             std::string_view aliasCaption);

/// A user created by the editor or registering needs a password (the server refuses an empty
/// one, and the editor would be closed by then, losing what was typed); an edited user keeps his
/// old one when the box is left empty.
std::optional<std::string> PasswordProblem(UserEditMode mode, std::string_view password);

}  // namespace orvane
