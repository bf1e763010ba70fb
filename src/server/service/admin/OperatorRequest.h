#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

/// What the operator asks of the running server through its control socket.
struct OperatorRequest {
  /// Unlock lets a user whose failed logins locked him sign in again at once; Status asks how
  /// the server is (no name, no text).
  enum class Action { Message, Boot, Unlock, Status };
  enum class Target { Test, User };

  Action action = Action::Message;
  Target target = Target::User;
  std::string name;  ///< the test identifier or the user name
  std::string text;  ///< the message, or the reason for the boot (may be empty)

  bool operator==(const OperatorRequest&) const = default;
};

/// One line of the control socket: action, target kind, name and text separated by tabs, with
/// "\", tab, CR and LF inside them written as "\\", "\t", "\r" and "\n", ended by LF.
std::string WriteOperatorRequest(const OperatorRequest& request);

/// Reads a line WriteOperatorRequest wrote (without its LF); nothing when it is not one.
std::optional<OperatorRequest> ReadOperatorRequest(std::string_view line);

}  // namespace orvane::server
