#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// What the command line asks for: a test to take at once after signing in.
struct LaunchRequest {
  std::string AutoLoadTest;     ///< the test identifier after "-launch", or empty
  bool AutoLoadedTest = false;  ///< "-launch" was given: closing the test window ends the program

  bool operator==(const LaunchRequest&) const = default;
};

/// Reads the command line, split at single spaces: the word "-launch" (exact) followed by a
/// test identifier. "-launch" as the last word sets AutoLoadedTest alone; other words are
/// ignored.
LaunchRequest ReadCommandLine(std::string_view commandLine);

}  // namespace orvane
