#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"

namespace orvane {

/// The session the server builds from one client's reports as the test goes on. Each report
/// finds its variable (by folded name) or answer (by question) at once, and counts and sizes
/// are bounded, so no stream of reports can make the server slow or large: a report past a
/// bound is dropped and reported as such.
class SessionRecording {
 public:
  /// More than any test needs: a script's variables, a test's questions, one value or answer.
  static constexpr std::size_t kMaxVariables = 2000;
  static constexpr std::size_t kMaxAnswers = 10000;
  static constexpr std::size_t kMaxTextLength = 64 * 1024;

  SessionRecording() = default;
  /// Goes on from a saved session; entries past the bounds are left out.
  explicit SessionRecording(const SessionData& saved);

  const SessionData& Data() const { return m_data; }

  /// Each returns false when the report was dropped for a bound.
  bool SetOrder(std::string_view order);
  bool RecordProgress(const QuestionProgress& progress);
  bool SetVariable(std::string_view name, std::string_view value);

 private:
  SessionData m_data;
  std::unordered_map<std::string, std::size_t> m_variableAt;
  std::unordered_map<std::string, std::size_t> m_answerAt;
};

}  // namespace orvane
