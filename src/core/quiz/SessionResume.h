#pragma once

#include "core/quiz/Questions.h"
#include "core/quiz/SessionData.h"

#include <optional>
#include <vector>

namespace orvane {

/// Puts a saved session back into the freshly loaded questions: applies its order (with SetOrder,
/// also storing it as QuestionOrder), gives each answer line's text to its question's
/// SelectOption and sets Skipped, skipping lines whose question does not exist, then refreshes the
/// live score once. Returns the position of the question to show, or nullopt when the session names
/// none (curQuestion empty), in which case nothing is changed and the test starts anew. A
/// curQuestion that matches no question shows position 1. The caller restores the variables
/// (session.variables), sends "QuestionOrder" and displays the question.
std::optional<long long> ApplySession(Questions& questions, const SessionData& session);

/// The clocks a saved session carries as its "{TIMELEFT}" and "{ELAPSED}" variables, in whole
/// seconds; none where the session has no readable value.
struct SavedClocks {
  std::optional<long long> timeLeft;
  std::optional<long long> elapsed;
  bool operator==(const SavedClocks&) const = default;
};

/// Takes the clock variables out of a session's variables (they are no script's), leaving the
/// authors' variables in their order.
SavedClocks TakeSavedClocks(std::vector<SessionVariable>& variables);

}  // namespace orvane
