/*
 * Writes both runs' figures as one JSON object, by hand. WriteResultsJson writes the taker count,
 * then one WriteRun for the echo run and one for the server run. Each WriteRun uses WriteLatency
 * for the overall reply latencies, and WriteByCode for each burst's sign-in steps. Microsecond
 * latencies are divided by 1000 into milliseconds, and kilobytes by 1024 into megabytes. Both runs
 * share one RunSettings, so each burst's name and count come from the settings and are paired with
 * the results by index.
 */
#include "ResultJson.h"

#include <map>
#include <string>
#include <vector>

namespace orvane::loadgen {
namespace {

// Names written here are the program's own (command codes, burst names), so quoting is enough.
std::string Quoted(const std::string& text) {
  // Puts a backslash before each quote and backslash, and drops every byte below 0x20, so a
  // newline in a name disappears instead of being escaped.
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) quoted += c;
  }
  return quoted + "\"";
}

void WriteLatency(std::ostream& out, const std::vector<std::uint32_t>& latencies) {
  const LatencySummary summary = Summarize(latencies);
  // An empty list gives count 0 and all-zero figures, because Summarize returns a default summary
  // for it.
  out << "{\"count\": " << latencies.size() << ", \"p50_ms\": " << summary.p50 / 1000.0
      << ", \"p99_ms\": " << summary.p99 / 1000.0 << ", \"max_ms\": " << summary.max / 1000.0
      << "}";
}

void WriteByCode(std::ostream& out,
                 const std::map<std::string, std::vector<std::uint32_t>>& codes) {
  out << "{";
  // The separator is empty before the first entry, so no leading comma is written; std::map writes
  // the codes in sorted order.
  const char* separator = "";
  for (const auto& [code, latencies] : codes) {
    out << separator << Quoted(code) << ": ";
    WriteLatency(out, latencies);
    separator = ", ";
  }
  out << "}";
}

void WriteRun(std::ostream& out, const RunSettings& settings, const RunResult& result) {
  // Zero timed seconds divides by 1 instead, so the rate shows the raw handled count and never
  // infinity.
  const double seconds = result.timedSeconds > 0 ? result.timedSeconds : 1;
  out << "{\"processes\": " << result.processes << ", \"signed_in\": " << result.signedIn
      << ", \"sign_in_seconds\": " << result.signInSeconds
      << ", \"timed_seconds\": " << result.timedSeconds
      << ", \"messages_per_second\": " << static_cast<double>(result.stats.handled) / seconds
      << ", \"latency\": ";
  WriteLatency(out, result.stats.latencies);
  // Unknown memory is written as 0; for example, 2048 KB is written as 2.
  out << ", \"lost\": " << result.stats.lost << ", \"scored\": " << result.scored
      << ", \"resident_mb\": "
      << (result.serverKilobytes ? static_cast<double>(*result.serverKilobytes) / 1024.0 : 0.0)
      << ", \"bursts\": [";
  // Stops at the shorter of the two burst lists.
  for (std::size_t b = 0; b < settings.bursts.size() && b < result.bursts.size(); ++b) {
    const BurstResult& burst = result.bursts[b];
    out << (b ? ", " : "") << "{\"name\": " << Quoted(settings.bursts[b].name)
        << ", \"count\": " << settings.bursts[b].count << ", \"signed_in\": " << burst.signedIn
        << ", \"seconds\": " << burst.seconds << ", \"sign_in_steps\": ";
    WriteByCode(out, burst.stats.signInLatenciesByCode);
    out << "}";
  }
  out << "]}";
}

}  // namespace

void WriteResultsJson(std::ostream& out, const RunSettings& settings, const RunResult& echo,
                      const RunResult& server) {
  out << "{\"takers\": " << settings.takers << ", \"echo\": ";
  WriteRun(out, settings, echo);
  out << ", \"server\": ";
  WriteRun(out, settings, server);
  out << "}\n";
}

}  // namespace orvane::loadgen
