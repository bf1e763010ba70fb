/*
 * Converts a session's test fields to and from the flat list of text fields relayed between server
 * processes. Write emits nine fields in a fixed order, and Read parses them back from a given
 * offset, so the two must change together. Of and ApplyTo copy the same three session fields out
 * and back in.
 */
#include "server/service/RelayedSession.h"

#include <charconv>
#include <cstdint>

namespace orvane::server {
namespace {

// Fields written and read, in order: activity, test id, scored flag, has-progress flag, position,
// statement, answer, correct flag, weight.
constexpr std::size_t kFieldCount = 9;
// Read accepts only activity numbers from 0 up to this value.
constexpr int kLastActivity = static_cast<int>(ClientActivity::LeftTest);

template <typename Number>
std::optional<Number> NumberIn(const std::string& field) {
  Number number{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
  // A field with trailing characters, such as "12x", is rejected, and so is an empty field.
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return number;
}

std::string Flag(bool value) {
  return value ? "1" : "0";
}

}  // namespace

RelayedSession RelayedSession::Of(const SessionState& session, ClientActivity what) {
  return RelayedSession{what, session.testId, session.testScored, session.lastProgress};
}

void RelayedSession::ApplyTo(SessionState& session) const {
  session.testId = testId;
  session.testScored = testScored;
  session.lastProgress = lastProgress;
}

RelayTopics::Fields RelayedSession::Write() const {
  // With no progress, default values are still written so there are always nine fields; the
  // has-progress flag tells the reader to ignore them.
  const QuestionProgress progress = lastProgress.value_or(QuestionProgress{});
  return {std::to_string(static_cast<int>(what)),
          testId,
          Flag(testScored),
          Flag(lastProgress.has_value()),
          std::to_string(progress.position),
          progress.statement,
          progress.answer,
          Flag(progress.correct),
          std::to_string(progress.weight)};
}

std::optional<RelayedSession> RelayedSession::Read(const RelayTopics::Fields& fields,
                                                   std::size_t first) {
  // Fields before `first` belong to the caller; fewer than nine fields from there makes the whole
  // read fail.
  if (fields.size() < first + kFieldCount) return std::nullopt;
  const auto at = [&fields, first](std::size_t index) -> const std::string& {
    return fields[first + index];
  };
  const auto what = NumberIn<int>(at(0));
  const auto position = NumberIn<long long>(at(4));
  const auto weight = NumberIn<std::int64_t>(at(8));
  // Position and weight must parse even when the flag says there is no progress, since Write
  // always fills them.
  if (!what || *what < 0 || *what > kLastActivity || !position || !weight) return std::nullopt;
  RelayedSession session{static_cast<ClientActivity>(*what), at(1), at(2) == "1", std::nullopt};
  // Only "1" reads as true; any other text reads as false.
  if (at(3) == "1") {
    QuestionProgress progress;
    progress.position = *position;
    progress.statement = at(5);
    progress.answer = at(6);
    progress.correct = at(7) == "1";
    progress.weight = *weight;
    session.lastProgress = std::move(progress);
  }
  return session;
}

}  // namespace orvane::server
