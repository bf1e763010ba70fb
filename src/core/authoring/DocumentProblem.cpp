/*
 * Formats and counts the problems that a test-document check collects. ProblemList appends each
 * problem in the order of the calls. The free functions report on the resulting vector, either as
 * one line per problem or as a one-line tally.
 */
#include "core/authoring/DocumentProblem.h"

#include <algorithm>

namespace orvane {

namespace {

// Adds "s" unless the count is 1: 0 gives "0 errors", 1 gives "1 error".
std::string Counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

bool HasErrors(const std::vector<DocumentProblem>& problems) {
  return std::ranges::any_of(problems, [](const DocumentProblem& problem) {
    return problem.severity == ProblemSeverity::Error;
  });
}

std::string FormatProblem(std::string_view file, const DocumentProblem& problem) {
  const char* severity = problem.severity == ProblemSeverity::Error ? "error" : "warning";
  return std::string(file) + ":" + std::to_string(problem.line) + ": " + severity + ": " +
         problem.message;
}

std::string ProblemSummary(std::string_view file, const std::vector<DocumentProblem>& problems) {
  if (problems.empty()) return std::string(file) + ": no problems";
  const auto errors = static_cast<std::size_t>(
      std::ranges::count(problems, ProblemSeverity::Error, &DocumentProblem::severity));
  // Warnings are all the problems that are not errors, since only two severities exist; two errors
  // and one warning give "FILE: 2 errors, 1 warning".
  return std::string(file) + ": " + Counted(errors, "error") + ", " +
         Counted(problems.size() - errors, "warning");
}

void ProblemList::Error(std::size_t line, std::string message) {
  m_problems.push_back({line, ProblemSeverity::Error, std::move(message)});
}

void ProblemList::Warning(std::size_t line, std::string message) {
  m_problems.push_back({line, ProblemSeverity::Warning, std::move(message)});
}

}  // namespace orvane
