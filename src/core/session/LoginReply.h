#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// Who the server signed in, from the parameter of "Status->LoginSuccess".
struct LoginReply {
  std::string UserGroup;
  std::string Username;
  std::string UserPermissions;

  bool operator==(const LoginReply&) const = default;
};

/// Splits "group|user|permissions"; a missing part is empty and parts after the third are
/// ignored.
LoginReply ReadLoginReply(std::string_view parameter);

/// Writes the parameter ReadLoginReply reads: "group|user|permissions".
std::string WriteLoginReply(const LoginReply& reply);

}  // namespace orvane
