/*
 * Parses the command line, which must name exactly one subcommand or ask for the version, then
 * returns 0.
 */
#include <CLI/CLI.hpp>

#include "server/ServerVersion.h"

int main(int argc, char** argv) {
  CLI::App app{"orvane-server: the Orvane testing server"};
  app.set_version_flag("--version", orvane::server::ServerVersion());
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
