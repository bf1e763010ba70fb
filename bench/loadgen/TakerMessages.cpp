/*
 * Classifies message codes as reports or error replies, and produces a taker's seeded sequence of
 * messages. MessageMix::Next records which question positions were reported, and Score turns
 * exactly those positions into the score the taker sends at the end.
 */
#include "TakerMessages.h"

#include <algorithm>

#include "core/transport/Commands.h"

namespace orvane::loadgen {
namespace {

// The demo arithmetic test's four questions, answered right as the client reports them, and
// their weights.
constexpr int kWeights[] = {1, 1, 1, 2};
// One data string per question position, indexed by question number minus one.
constexpr const char* kProgress[] = {
    "What is 2 + 3?|5|True|1/1|add|0|False",
    "What is 6 x 7?|42|True|1/1|multiply|0|False",
    "What is 10 - 4?|6|True|1/1|subtract|0|False",
    "Type the number that comes after 99.|100|True|2/2|typed|0|False",
};

}  // namespace

bool IsReport(std::string_view code) {
  return code == kQuestionProgressCommand || code == kTestStateCommand ||
         code == kQuestionOrderCommand || code == kVariableChangeCommand;
}

bool IsErrorReply(std::string_view code) {
  return code.starts_with("Error->") || code == kImageErrorCommand;
}

OutgoingMessage MessageMix::Next() {
  if (m_kind == MixKind::Noop) return {kNoopCommand, "", ""};
  const int draw = m_percent(m_random);
  // The draw is 0–99: 0–69 gives a question report (70%), 70–84 a test state, 85–94 a NOOP, and
  // 95–99 a session save.
  if (draw < 70) {
    // The question cycles 1, 2, 3, 4, 1, …, starting from 0; bits 1 to 4 of m_reported mark the
    // reported positions.
    m_question = m_question % 4 + 1;
    m_reported |= 1u << m_question;
    return {kQuestionProgressCommand, std::to_string(m_question), kProgress[m_question - 1]};
  }
  if (draw < 85)
    return {kTestStateCommand, "Correct #" + std::to_string(std::max(m_question, 1)), ""};
  if (draw < 95) return {kNoopCommand, "", ""};
  return {kSessionSaveCommand, "", ""};
}

std::string MessageMix::Score() const {
  int earned = 0;
  for (int question = 1; question <= 4; ++question) {
    if (m_reported & (1u << question)) earned += kWeights[question - 1];
  }
  // Earned over itself; for example, if questions 1 and 4 were reported the score is 3/3, and if
  // none were it is 0/0.
  return std::to_string(earned) + "/" + std::to_string(earned);
}

}  // namespace orvane::loadgen
