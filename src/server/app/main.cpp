/*
 * Hands the arguments to RunCommandLine and exits with its status.
 */
#include "server/app/CommandLine.h"

int main(int argc, char** argv) {
  return orvane::server::RunCommandLine(argc, argv);
}
