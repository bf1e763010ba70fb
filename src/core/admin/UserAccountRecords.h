#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The user record the user editor opens on: name (or the new-user key), alias, group, password
/// and the group's authorisation text, joined by ",". Our server always sends the password
/// empty.
struct UserDataRecord {
  std::string name;
  std::string alias;
  std::string group;
  std::string password;
  std::string authorization;

  bool operator==(const UserDataRecord&) const = default;
};

/// Missing fields read as empty; the authorisation text is the rest of the record, commas and
/// all, since it is written in words.
UserDataRecord ReadUserDataRecord(std::string_view text);
std::string WriteUserDataRecord(const UserDataRecord& record);

/// The user editor's saved record: name, password, group, alias.
struct SavedUserRecord {
  std::string name;
  std::string password;
  std::string group;
  std::string alias;

  bool operator==(const SavedUserRecord&) const = default;
};

/// The registration form's record: name, password, alias, group (alias and group in the other
/// order from the saved record).
struct RegistrationRecord {
  std::string name;
  std::string password;
  std::string alias;
  std::string group;

  bool operator==(const RegistrationRecord&) const = default;
};

/// Names, groups and aliases hold no comma but a password may, so the password is what lies
/// between the first field and the last two. None when the record has fewer than four fields.
std::optional<SavedUserRecord> ReadSavedUserRecord(std::string_view text);
std::string WriteSavedUserRecord(const SavedUserRecord& record);
std::optional<RegistrationRecord> ReadRegistrationRecord(std::string_view text);
std::string WriteRegistrationRecord(const RegistrationRecord& record);

/// Group names joined by ","; an empty text is no group.
std::vector<std::string> ReadGroupList(std::string_view text);
std::string WriteGroupList(const std::vector<std::string>& groups);

}  // namespace orvane
