#pragma once

namespace orvane::server {

/// The orvane-server program: parses the command line, runs one subcommand and returns the
/// process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace orvane::server
