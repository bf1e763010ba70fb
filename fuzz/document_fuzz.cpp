// Feeds arbitrary bytes to the test loader and to the document check an import runs first. A
// document comes from an author's file or from the server, so neither may crash or hang on any
// text; the loader never fails, and every problem the check reports sits on a line of the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/authoring/TestDocumentCheck.h"
#include "core/quiz/TestDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  // A fixed walk through [0, 1) keeps a crash replayable while still moving the shuffles.
  double draw = 0.0;
  const orvane::LoadedTest loaded = orvane::LoadTestDocument(text, [&draw] {
    draw += 0.381966;
    if (draw >= 1.0) draw -= 1.0;
    return draw;
  });
  // Whether a lone CR ends a line or not, the text has no more lines than this.
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                     std::count(text.begin(), text.end(), '\r')) +
                            1;
  if (loaded.QuizDat.Count() > lines) std::abort();
  for (const orvane::DocumentProblem& problem : orvane::CheckTestDocument(text)) {
    if (problem.line < 1 || problem.line > lines) std::abort();
  }
  return 0;
}
