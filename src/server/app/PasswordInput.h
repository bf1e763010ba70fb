#pragma once

#include <optional>
#include <string>

namespace orvane::server {

/// The next line of the file descriptor, without its line end; nothing when it holds none.
/// Exactly that line is consumed and not a byte more, so in a shell loop such as
/// `while read name; do ... user add "$name" ...; done` the loop still reads every line that
/// follows. When the descriptor is a terminal the typed characters are not echoed, and a prompt
/// goes to standard error. Passwords are read this way so that they never show in the process
/// list.
std::optional<std::string> ReadPasswordLine(int descriptor);

}  // namespace orvane::server
