#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvane::bench {

/// Prints the usual table, then each benchmark's rate as a ratio of a baseline measured in the
/// same run, so results compare across machines and loads.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  /// counter: the rate counter to compare ("bytes_per_second"); baseline: the benchmark it is
  /// compared with; unit and scale: how a rate is printed (1e-6 and "MB/s").
  RatioReporter(std::string counter, std::string baseline, std::string baselineLabel,
                std::string unit, double scale = 1.0)
      : m_counter(std::move(counter)),
        m_baseline(std::move(baseline)),
        m_baselineLabel(std::move(baselineLabel)),
        m_unit(std::move(unit)),
        m_scale(scale) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find(m_counter);
      if (rate != run.counters.end()) m_rates[run.benchmark_name()] = rate->second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (BaselineRate() <= 0) return;
    for (const auto& [name, rate] : m_rates) {
      std::cout << name << ": " << rate * m_scale << " " << m_unit << ", " << Ratio(name) << " of "
                << m_baselineLabel << "\n";
    }
  }

  /// The benchmark's rate divided by the baseline's; 0 when either is missing.
  double Ratio(const std::string& name) const {
    const auto rate = m_rates.find(name);
    return rate == m_rates.end() || BaselineRate() <= 0 ? 0.0 : rate->second / BaselineRate();
  }

 private:
  double BaselineRate() const {
    const auto rate = m_rates.find(m_baseline);
    return rate == m_rates.end() ? 0.0 : rate->second;
  }

  std::string m_counter;
  std::string m_baseline;
  std::string m_baselineLabel;
  std::string m_unit;
  double m_scale;
  std::map<std::string, double> m_rates;
};

}  // namespace orvane::bench
