/*
 * Prints a fixed-width text comparison of the echo run and the server run. Each run is reduced to
 * a Row holding its message rate, latency summary and memory. The two rows are printed, then a row
 * of server-over-echo ratios. After that come each run's counts, with latencies by command code,
 * and finally one line per burst of each run. Latencies arrive in microseconds and are printed in
 * milliseconds with two decimals.
 */
#include "ResultTable.h"

#include <cstdio>
#include <string>

namespace orvane::loadgen {
namespace {

// One line of the table; residentMb is 0 when the memory could not be read.
struct Row {
  std::string name;
  double messagesPerSecond;
  LatencySummary latency;
  double residentMb;
};

Row RowOf(std::string name, const RunResult& result) {
  // Zero timed seconds divides by 1, as the JSON output does.
  const double seconds = result.timedSeconds > 0 ? result.timedSeconds : 1;
  return {std::move(name), static_cast<double>(result.stats.handled) / seconds,
          Summarize(result.stats.latencies),
          result.serverKilobytes ? static_cast<double>(*result.serverKilobytes) / 1024.0 : 0.0};
}

// Output longer than the 31 characters the buffer holds is cut off by snprintf; for example,
// "%.2f" of 1234 / 1000.0 gives "1.23".
std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A zero baseline gives 0 instead of dividing by zero, so an echo whose memory was unreadable
// shows a ratio of 0.00.
double Ratio(double value, double baseline) {
  return baseline > 0 ? value / baseline : 0;
}

void PrintCounts(std::ostream& out, const std::string& name, const RunResult& result) {
  out << name << ": signed in " << result.signedIn << " in " << Format("%.2f", result.signInSeconds)
      << " s, scored " << result.scored << ", " << result.stats.latencies.size()
      << " replies timed, " << result.stats.turnsMissed << " turns missed (window full), "
      << result.stats.lost << " connections lost, " << result.stats.unexpected
      << " unexpected messages";
  // Error counts come in code order, written as "count x code".
  for (const auto& [code, count] : result.stats.errors) out << ", " << count << " x " << code;
  out << "\n";
  for (const auto& [code, latencies] : result.stats.latenciesByCode) {
    const LatencySummary summary = Summarize(latencies);
    out << "  " << code << ": " << latencies.size() << " replies, p50 "
        << Format("%.2f", summary.p50 / 1000.0) << " ms, p99 "
        << Format("%.2f", summary.p99 / 1000.0) << " ms, max "
        << Format("%.2f", summary.max / 1000.0) << " ms\n";
  }
}

void PrintBursts(std::ostream& out, const RunSettings& settings, const std::string& name,
                 const RunResult& result) {
  // Pairs bursts with their settings by index, stopping at the shorter list.
  for (std::size_t b = 0; b < settings.bursts.size() && b < result.bursts.size(); ++b) {
    const BurstResult& burst = result.bursts[b];
    out << name << ", " << settings.bursts[b].name << ": " << burst.signedIn << " of "
        << settings.bursts[b].count << " signed in within " << Format("%.2f", burst.seconds)
        << " s";
    // Only p50 and max are shown per sign-in step; this includes the time to a picture's first
    // data frame when it was recorded.
    for (const auto& [code, latencies] : burst.stats.signInLatenciesByCode) {
      const LatencySummary summary = Summarize(latencies);
      out << "; " << code << " p50 " << Format("%.2f", summary.p50 / 1000.0) << " ms, max "
          << Format("%.2f", summary.max / 1000.0) << " ms";
    }
    for (const auto& [code, count] : burst.stats.errors) out << ", " << count << " x " << code;
    out << "\n";
  }
}

}  // namespace

void PrintResults(std::ostream& out, const RunSettings& settings, const RunResult& echo,
                  const RunResult& server) {
  // Several processes on one database are one row: their messages together, their memory summed.
  const std::string serverName =
      server.processes > 1 ? "orvane-server x" + std::to_string(server.processes) : "orvane-server";
  // The order matters: rows[0] is the echo baseline and rows[1] the server, and the ratio row
  // below relies on that.
  const Row rows[] = {RowOf("bare echo", echo), RowOf(serverName, server)};
  // For example, 1500 microseconds becomes "1.50".
  const auto ms = [](std::uint32_t micros) { return Format("%.2f", micros / 1000.0); };
  out << "server            messages/s    p50 ms    p99 ms    max ms    RSS MB\n";
  for (const Row& row : rows) {
    char line[160];
    // The name is left-justified in 16 columns; a longer name pushes the other columns to the
    // right.
    std::snprintf(line, sizeof line, "%-16s %11.1f %9s %9s %9s %9.1f\n", row.name.c_str(),
                  row.messagesPerSecond, ms(row.latency.p50).c_str(), ms(row.latency.p99).c_str(),
                  ms(row.latency.max).c_str(), row.residentMb);
    out << line;
  }
  const Row& base = rows[0];
  const Row& ours = rows[1];
  char line[160];
  // Each figure is the server's over the echo's; for example, a p50 of 3000 µs against 1000 µs
  // prints 3.00.
  std::snprintf(line, sizeof line, "%-16s %11.2f %9.2f %9.2f %9.2f %9.2f\n", "server/echo",
                Ratio(ours.messagesPerSecond, base.messagesPerSecond),
                Ratio(ours.latency.p50, base.latency.p50),
                Ratio(ours.latency.p99, base.latency.p99),
                Ratio(ours.latency.max, base.latency.max), Ratio(ours.residentMb, base.residentMb));
  out << line;
  // All counts are printed before any burst, with the echo before the server each time.
  PrintCounts(out, "bare echo", echo);
  PrintCounts(out, serverName, server);
  PrintBursts(out, settings, "bare echo", echo);
  PrintBursts(out, settings, serverName, server);
}

}  // namespace orvane::loadgen
