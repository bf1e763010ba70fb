#pragma once

#include "core/transport/Commands.h"

#include "core/quiz/Question.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// The live progress of the displayed question, sent as "Question#" after each display, answer and
/// move. The parameter is the position; the data is seven fields joined by "|": the statement and
/// the answer text (both escaped), "True"/"False" for correct, earned "/" weight, the UniqID, the
/// survey flag as a number and "True"/"False" for skipped. The texts here are plain; escaping is
/// the codec's business.
struct QuestionProgress {
  long long position = 0;
  std::string statement;
  std::string answer;
  bool correct = false;
  std::int64_t correctWeight = 0;
  std::int64_t weight = 0;
  std::string uniqID;
  std::int64_t surveyQuestion = 0;
  bool skipped = false;

  /// The progress of a question displayed at curQuestion, checked on the answer recorded so far.
  static QuestionProgress FromQuestion(Question& question, long long curQuestion);

  std::string Param() const;
  std::string Data() const;
  /// Reads a "Question#" parameter and data; nullopt unless the parameter is a decimal number and
  /// the data has exactly seven well-formed fields.
  static std::optional<QuestionProgress> Parse(std::string_view param, std::string_view data);

  bool operator==(const QuestionProgress&) const = default;
};

}  // namespace orvane
