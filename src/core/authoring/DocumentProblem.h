#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// How bad a problem of a test document is: an error makes the test behave other than its author
/// meant (or not at all); a warning is legal but likely a mistake.
enum class ProblemSeverity { Error, Warning };

/// One thing the checker found in a test document.
struct DocumentProblem {
  /// The 1-based line of the document it is on.
  std::size_t line = 1;
  ProblemSeverity severity = ProblemSeverity::Error;
  /// What is wrong, in words the test's author understands.
  std::string message;
};

bool HasErrors(const std::vector<DocumentProblem>& problems);

/// "FILE:LINE: error: message" (or "warning").
std::string FormatProblem(std::string_view file, const DocumentProblem& problem);

/// "FILE: 2 errors, 1 warning", or "FILE: no problems".
std::string ProblemSummary(std::string_view file, const std::vector<DocumentProblem>& problems);

/// Collects the problems of a document, each with its line.
class ProblemList {
 public:
  void Error(std::size_t line, std::string message);
  void Warning(std::size_t line, std::string message);
  std::vector<DocumentProblem>& Problems() { return m_problems; }

 private:
  std::vector<DocumentProblem> m_problems;
};

}  // namespace orvane
