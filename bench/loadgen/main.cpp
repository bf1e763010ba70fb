// orvane-loadgen: simulated takers over loopback against a running orvane-server and, in the
// same invocation, against a bare echo server speaking the same framing, with one table of
// both. scripts/load prepares the server and runs it.
#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "EchoProcess.h"
#include "LoadRun.h"
#include "ResultTable.h"

using namespace orvane::loadgen;

int main(int argc, char** argv) {
  CLI::App app{"Simulated takers against orvane-server and a bare echo server"};
  unsigned short port = 0;
  pid_t serverPid = 0;
  RunSettings settings;
  int seconds = 10;
  app.add_option("--port", port, "The server's port on 127.0.0.1")->required();
  app.add_option("--server-pid", serverPid, "The server's process, for its memory")->required();
  app.add_option("--takers", settings.takers, "Simulated takers, one connection each")
      ->capture_default_str();
  app.add_option("--seconds", seconds, "Length of the timed part")->capture_default_str();
  app.add_option("--rate", settings.plan.rate,
                 "Messages per second per taker once signed in; 0 as fast as --in-flight allows")
      ->capture_default_str();
  app.add_option("--in-flight", settings.plan.inFlight, "Unanswered requests per taker")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  const std::map<std::string, MixKind> mixes{{"takers", MixKind::Takers}, {"noop", MixKind::Noop}};
  app.add_option("--mix", settings.plan.mix, "takers or noop")
      ->transform(CLI::CheckedTransformer(mixes, CLI::ignore_case));
  app.add_option("--user-prefix", settings.userPrefix, "Taker n signs in as this followed by n")
      ->capture_default_str();
  settings.plan.testId = "demo-arithmetic";
  app.add_option("--test", settings.plan.testId, "The test every taker opens")
      ->capture_default_str();
  app.add_option("--picture", settings.plan.picture, "A picture every taker fetches");
  CLI11_PARSE(app, argc, argv);
  settings.duration = std::chrono::seconds(seconds);

  try {
    std::cout << "orvane-loadgen: " << settings.takers << " takers, "
              << (settings.plan.mix == MixKind::Noop ? "NOOP only" : "the takers' mix") << ", ";
    if (settings.plan.rate > 0) {
      std::cout << settings.plan.rate << " messages/s each";
    } else {
      std::cout << "each as fast as answered";
    }
    std::cout << ", " << settings.plan.inFlight << " in flight, " << seconds << " s\n"
              << std::flush;
    RunResult echo;
    {
      EchoProcess echoServer;
      echo = RunLoad(echoServer.Port(), echoServer.Pid(), settings);
    }
    const RunResult server = RunLoad(port, serverPid, settings);
    PrintResults(std::cout, echo, server);
  } catch (const std::exception& error) {
    std::cerr << "orvane-loadgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
