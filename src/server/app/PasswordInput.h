#pragma once

#include <istream>
#include <optional>
#include <string>

namespace orvane::server {

/// The first line of the stream, without its line end; nothing when the stream holds none.
/// When standard input is a terminal the typed characters are not echoed, and a prompt goes to
/// standard error. Passwords are read this way so that they never show in the process list.
std::optional<std::string> ReadPasswordLine(std::istream& in);

}  // namespace orvane::server
