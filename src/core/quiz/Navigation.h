#pragma once

#include "core/quiz/Questions.h"

namespace orvane {

/// Where a forward move (Next or Skip) from curQuestion lands: the next position that is not
/// skipped, or the last one, which is shown even when skipped. On or past the last position the
/// move stays where it is.
long long NextPosition(const Questions& questions, long long curQuestion);

/// Where Previous from curQuestion lands: the nearest earlier position that is not skipped, or 1,
/// which is shown even when skipped. On position 1 or before it there is no move: 1.
long long PreviousPosition(const Questions& questions, long long curQuestion);

/// Whether Next scores the test: enough questions are answered (NumberAnswered at least
/// mustAnswer), or curQuestion lies beyond the last position (which only a script can cause).
bool MustScoreOnNext(const Questions& questions, long long mustAnswer, long long curQuestion);

}  // namespace orvane
