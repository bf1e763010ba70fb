/*
 * Checks account and test texts. Each returns an empty text when the value is acceptable, or else
 * a reason without a closing period, which Registration adds. User and group names share one set
 * of rules, and user names also refuse '/'. The password, alias, permission and test-identifier
 * checks each apply their own character and length rules, and each check reports only the first
 * rule the value breaks.
 */
#include "server/service/accounts/AccountRules.h"

#include "core/util/TextChecks.h"

namespace orvane::server {
namespace {

// The rules are tried in order and the first failure is returned, so an empty name is never also
// reported as too long.
std::string CheckListName(std::string_view name, std::string_view what) {
  const std::string subject(what);
  if (name.empty()) return subject + " may not be empty";
  if (name.size() > kMaxNameLength) return subject + " is longer than 64 characters";
  if (name.front() == ' ' || name.back() == ' ')
    return subject + " may not begin or end with a space";
  // Names in "*...*" are the client's markers for a new user and a registration form.
  if (name.front() == '*') return subject + " may not begin with '*'";
  for (char character : name) {
    if (character == '|' || character == ',' || IsControlCharacter(character))
      return subject + " may not contain '|', ',' or control characters";
  }
  return {};
}

}  // namespace

std::string CheckUserName(std::string_view name) {
  std::string reason = CheckListName(name, "A user name");
  // Login splits its parameter at the first '/' into workstation and user. With no workstation
  // given, a name such as "a/b" would be read as workstation "a" and user "b". This is checked
  // only when the shared rules pass, so one reason is given at a time.
  if (reason.empty() && name.find('/') != std::string_view::npos)
    reason = "A user name may not contain '/'";
  return reason;
}

std::string CheckGroupName(std::string_view name) {
  return CheckListName(name, "A group name");
}

std::string CheckPassword(std::string_view password) {
  if (password.empty()) return "The password may not be empty";
  if (password.size() > kMaxPasswordLength) return "The password is too long";
  for (char character : password) {
    // Only CR and LF are refused, and other control characters are accepted in a password.
    if (character == '\r' || character == '\n') return "The password may not hold a line break";
  }
  return {};
}

// The base check runs first, so an empty password gets that reason rather than the length one.
// With `minimumLength` 8, "abc" gives "The password must be at least 8 characters long".
std::string CheckChosenPassword(std::string_view password, std::size_t minimumLength) {
  if (std::string reason = CheckPassword(password); !reason.empty()) return reason;
  if (password.size() < minimumLength) {
    return "The password must be at least " + std::to_string(minimumLength) + " characters long";
  }
  return {};
}

std::string CheckAlias(std::string_view alias) {
  // An empty alias is accepted.
  if (alias.size() > 128) return "The alias is longer than 128 characters";
  for (char character : alias) {
    if (character == '|' || character == ',' || IsControlCharacter(character))
      return "The alias may not contain '|', ',' or control characters";
  }
  return {};
}

std::string CheckPermissions(std::string_view permissions) {
  const std::string_view reason = "Permissions must be numbers joined by ',', as 1,0,0";
  if (permissions.empty() || permissions.size() > 256) return std::string(reason);
  // `expectDigit` is true at the start and after each comma. "1,0,0" passes, "1,,0" fails at the
  // second comma, and "1,0," fails on the final test because a digit was still expected.
  bool expectDigit = true;
  for (char character : permissions) {
    if (character >= '0' && character <= '9') {
      expectDigit = false;
    } else if (character == ',' && !expectDigit) {
      expectDigit = true;
    } else {
      return std::string(reason);
    }
  }
  return expectDigit ? std::string(reason) : std::string();
}

std::string CheckTestId(std::string_view id) {
  if (id.empty()) return "A test identifier may not be empty";
  if (id.size() > 64) return "A test identifier is longer than 64 characters";
  // Only ASCII letters and digits pass; any byte above 127 is refused.
  for (char character : id) {
    const bool allowed = (character >= 'a' && character <= 'z') ||
                         (character >= 'A' && character <= 'Z') ||
                         (character >= '0' && character <= '9') || character == '-' ||
                         character == '_' || character == '.';
    if (!allowed) return "A test identifier may only hold letters, digits, '-', '_' and '.'";
  }
  return {};
}

}  // namespace orvane::server
