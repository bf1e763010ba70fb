/*
 * Puts a client's activity and his session's test state into a fixed list of nine fields and reads
 * them back, checking each, so another process can copy them onto its own SessionState. Of and
 * ApplyTo move the same three session members, one in each direction.
 */
#include "server/service/cluster/RelayedSession.h"

#include <cstdint>

#include "server/service/cluster/FieldCursor.h"

namespace orvane::server {
namespace {

// Read accepts activity numbers from 0 up to LeftTest's value before it casts the relayed number
// to ClientActivity.
constexpr int kLastActivity = static_cast<int>(ClientActivity::LeftTest);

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
  // The progress fields are written even when there is no progress, holding a default
  // QuestionProgress, so every message has the same nine fields and Read never depends on how many
  // there are.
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
  FieldCursor cursor(fields, first);
  const auto what = cursor.Number<int>();
  const auto testId = cursor.Text();
  const auto scored = cursor.Text();
  const auto hasProgress = cursor.Text();
  const auto position = cursor.Number<long long>();
  const auto statement = cursor.Text();
  const auto answer = cursor.Text();
  const auto correct = cursor.Text();
  const auto weight = cursor.Number<std::int64_t>();
  // Every field is read before any is checked; one missing, or a number that does not parse in
  // full, rejects the whole message.
  if (!what || *what < 0 || *what > kLastActivity || !testId || !scored || !hasProgress ||
      !position || !statement || !answer || !correct || !weight) {
    return std::nullopt;
  }
  RelayedSession session{static_cast<ClientActivity>(*what), *testId, *scored == "1", std::nullopt};
  // A flag counts as set only when it is exactly "1"; any other text reads as false.
  if (*hasProgress == "1") {
    QuestionProgress progress;
    progress.position = *position;
    progress.statement = *statement;
    progress.answer = *answer;
    progress.correct = *correct == "1";
    progress.weight = *weight;
    session.lastProgress = std::move(progress);
  }
  return session;
}

}  // namespace orvane::server
