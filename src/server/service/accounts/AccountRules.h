#pragma once

#include <string>
#include <string_view>

namespace orvane::server {

// The checks every way of naming a user, group or test goes through (command line,
// registration, import). Each returns an empty text when the value is acceptable, otherwise
// the reason. They keep out the separators the wire lists are built with, so a stored name
// can never split a "group|user|permissions" parameter or a comma-separated group list.

/// At most this many characters in a user or group name.
inline constexpr std::size_t kMaxNameLength = 64;
/// At most this many characters in a password; hashing cost should not be the sender's choice.
inline constexpr std::size_t kMaxPasswordLength = 1024;

std::string CheckUserName(std::string_view name);
std::string CheckGroupName(std::string_view name);
std::string CheckPassword(std::string_view password);
/// A password a user chooses himself (registering, changing his own): also at least
/// `minimumLength` characters.
std::string CheckChosenPassword(std::string_view password, std::size_t minimumLength);
/// The alias is free text without separators or line breaks.
std::string CheckAlias(std::string_view alias);
/// Permission flags: numbers joined by ",", as "1,0,0".
std::string CheckPermissions(std::string_view permissions);
/// A test identifier: letters, digits, "-", "_" and ".", at most 64.
std::string CheckTestId(std::string_view id);

}  // namespace orvane::server
