#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvane::bench {

/// Prints the usual table, then each benchmark's rate as a ratio of a baseline measured in the
/// same run, so results compare across machines and loads. One baseline serves every benchmark
/// unless CompareWith names another.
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

  /// Compares `benchmark` with `baseline` instead of the default one, by `counter` (the
  /// default counter when empty); a baseline itself is printed with no ratio.
  void CompareWith(const std::string& benchmark, std::string baseline, std::string baselineLabel,
                   std::string counter = "") {
    m_comparisons[benchmark] = {std::move(baseline), std::move(baselineLabel),
                                counter.empty() ? m_counter : std::move(counter)};
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      for (const auto& [name, counter] : run.counters) {
        m_rates[run.benchmark_name()][name] = counter.value;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, counters] : m_rates) {
      if (IsBaseline(name)) continue;
      const Comparison comparison = ComparisonOf(name);
      if (Rate(comparison.baseline, comparison.counter) <= 0) continue;
      std::cout << name << ": ";
      if (comparison.counter == m_counter) {
        std::cout << Rate(name, m_counter) * m_scale << " " << m_unit << ", ";
      }
      std::cout << Ratio(name) << " of " << comparison.label << "\n";
    }
  }

  /// The benchmark's rate divided by its baseline's; 0 when either is missing.
  double Ratio(const std::string& name) const {
    const Comparison comparison = ComparisonOf(name);
    const double baseline = Rate(comparison.baseline, comparison.counter);
    return baseline <= 0 ? 0.0 : Rate(name, comparison.counter) / baseline;
  }

 private:
  struct Comparison {
    std::string baseline;
    std::string label;
    std::string counter;
  };

  Comparison ComparisonOf(const std::string& name) const {
    const auto found = m_comparisons.find(name);
    return found == m_comparisons.end() ? Comparison{m_baseline, m_baselineLabel, m_counter}
                                        : found->second;
  }

  bool IsBaseline(const std::string& name) const {
    if (name == m_baseline) return true;
    for (const auto& [benchmark, comparison] : m_comparisons) {
      if (comparison.baseline == name) return true;
    }
    return false;
  }

  double Rate(const std::string& name, const std::string& counter) const {
    const auto run = m_rates.find(name);
    if (run == m_rates.end()) return 0.0;
    const auto rate = run->second.find(counter);
    return rate == run->second.end() ? 0.0 : rate->second;
  }

  std::string m_counter;
  std::string m_baseline;
  std::string m_baselineLabel;
  std::string m_unit;
  double m_scale;
  std::map<std::string, Comparison> m_comparisons;
  std::map<std::string, std::map<std::string, double>> m_rates;
};

}  // namespace orvane::bench
