#pragma once

#include <string>

namespace orvane::client {

/// The program's title, carried by every message box that has no title of its own.
inline constexpr const char* kProgramTitle = "Orvane";

/// The program's version as major "." minor "." revision.
std::string ProgramVersion();

}  // namespace orvane::client
