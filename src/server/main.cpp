#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"orvane-server: the Orvane testing server"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
