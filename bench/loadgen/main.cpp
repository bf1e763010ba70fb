// orvane-loadgen: simulated takers over loopback against a running orvane-server (or several
// processes serving one database) and, in the same invocation, against a bare echo server
// speaking the same framing, with one table of both. scripts/load prepares the server and runs
// it.
#include <fstream>
#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "EchoProcess.h"
#include "LoadRun.h"
#include "PasswordList.h"
#include "ResultJson.h"
#include "ResultTable.h"

using namespace orvane::loadgen;

namespace {

// Truncates to whole milliseconds; for example, 1.5 gives 1500 ms and 0.0004 gives 0.
std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// Burst start times are printed back in seconds from their milliseconds.
void PrintPlan(const RunSettings& settings, int seconds) {
  std::cout << "orvane-loadgen: " << settings.takers << " takers, ";
  if (settings.plan.idle) {
    std::cout << "idle once signed in";
  } else {
    std::cout << (settings.plan.mix == MixKind::Noop ? "NOOP only" : "the takers' mix") << ", ";
    if (settings.plan.rate > 0) {
      std::cout << settings.plan.rate << " messages/s each";
    } else {
      std::cout << "each as fast as answered";
    }
    std::cout << ", " << settings.plan.inFlight << " in flight";
  }
  std::cout << ", " << seconds << " s";
  for (const BurstSettings& burst : settings.bursts) {
    std::cout << "; " << burst.name << ": " << burst.count << " at " << burst.start.count() / 1000.0
              << " s";
  }
  std::cout << "\n" << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Simulated takers against orvane-server and a bare echo server"};
  ServerProcesses servers;
  RunSettings settings;
  int seconds = 10;
  // The delimiter lets "--port 7001,7002" fill the vector; at least one port is required.
  app.add_option("--port", servers.ports,
                 "The server's port on 127.0.0.1; several processes on one database: their ports, "
                 "comma-separated, over which the takers are spread in turn")
      ->required()
      ->delimiter(',');
  // Both lists are required; the memory of all listed processes is summed.
  app.add_option("--server-pid", servers.pids,
                 "The server's process, for its memory; comma-separated for several, summed")
      ->required()
      ->delimiter(',');
  app.add_option("--takers", settings.takers, "Simulated takers, one connection each")
      ->capture_default_str();
  app.add_option("--seconds", seconds, "Length of the timed part")->capture_default_str();
  app.add_option("--rate", settings.plan.rate,
                 "Messages per second per taker once signed in; 0 as fast as --in-flight allows")
      ->capture_default_str();
  app.add_option("--in-flight", settings.plan.inFlight, "Unanswered requests per taker")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_flag("--idle", settings.plan.idle, "Takers send nothing once signed in");
  const std::map<std::string, MixKind> mixes{{"takers", MixKind::Takers}, {"noop", MixKind::Noop}};
  // The name is matched ignoring case and mapped to its MixKind; other names are rejected.
  app.add_option("--mix", settings.plan.mix, "takers or noop")
      ->transform(CLI::CheckedTransformer(mixes, CLI::ignore_case));
  app.add_option("--user-prefix", settings.userPrefix, "Taker n signs in as this followed by n")
      ->capture_default_str();
  // The default is set before the option is added, so capture_default_str shows it in the help.
  settings.plan.testId = "demo-arithmetic";
  app.add_option("--test", settings.plan.testId, "The test every taker opens")
      ->capture_default_str();
  app.add_option("--picture", settings.plan.picture, "A picture every taker fetches");

  std::size_t logins = 0;
  double loginsAt = 1;
  std::string passwordFile;
  app.add_option("--logins", logins,
                 "Extra takers that all sign in with a password at once during the timed part");
  app.add_option("--logins-at", loginsAt, "When they start, in seconds into the timed part")
      ->capture_default_str();
  app.add_option("--passwords", passwordFile,
                 "Their passwords: the list 'user import --passwords' writes");
  std::string probePicture;
  // -1 means the option was not given; below it becomes half the duration.
  double probeAt = -1;
  app.add_option("--probe-picture", probePicture,
                 "One extra taker signs in during the timed part and fetches this picture");
  app.add_option("--probe-at", probeAt, "When, in seconds into the timed part (default: half)");
  std::string jsonFile;
  app.add_option("--json", jsonFile, "Also write the figures to this file as JSON");
  // On a parse error or help, this returns from main with the parser's exit code.
  CLI11_PARSE(app, argc, argv);
  settings.duration = std::chrono::seconds(seconds);

  try {
    // The login burst copies the steady plan but clears the picture, and signs in with passwords
    // from the list.
    if (logins > 0) {
      if (passwordFile.empty()) throw std::runtime_error("--logins needs --passwords");
      settings.passwords = ReadPasswordList(passwordFile);
      BurstSettings burst{"password logins", logins, Milliseconds(loginsAt), true, settings.plan};
      burst.plan.picture.clear();
      settings.bursts.push_back(std::move(burst));
    }
    if (!probePicture.empty()) {
      // The probe is one taker signing in by identity with the plan's picture replaced; for
      // example, with 10 s and no --probe-at it starts at 5000 ms.
      BurstSettings probe{"picture fetch", 1, Milliseconds(probeAt < 0 ? seconds / 2.0 : probeAt),
                          false, settings.plan};
      probe.plan.picture = probePicture;
      settings.bursts.push_back(std::move(probe));
    }
    PrintPlan(settings, seconds);
    RunResult echo;
    {
      EchoProcess echoServer;
      echo = RunLoad({{echoServer.Port()}, {echoServer.Pid()}}, settings);
    }
    // Both runs use the same settings, so the outputs pair bursts by index for each run.
    const RunResult server = RunLoad(servers, settings);
    PrintResults(std::cout, settings, echo, server);
    if (!jsonFile.empty()) {
      std::ofstream json(jsonFile);
      WriteResultsJson(json, settings, echo, server);
      // The stream is checked after writing, so a failed open or write ends with exit code 1.
      if (!json) throw std::runtime_error("cannot write " + jsonFile);
    }
  } catch (const std::exception& error) {
    std::cerr << "orvane-loadgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
