// Feeds arbitrary bytes to the session text, which the server keeps from what a client reported
// and hands back when the test is resumed. Reading never fails, and writing leaves out whatever
// could not be read back as written, so a written session reads back to a session that writes
// the same text: a saved session never drifts and one bad entry never spoils the others.
// The first byte picks what the rest is:
//   even: a session text, read and then written;
//   odd:  the entries of a session as a client may report them, separated by NUL bytes: the
//         question to show, the order, then variables as name and value and answers as label,
//         answer, question and skipped flag, one after the other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/quiz/SessionData.h"

namespace {

std::vector<std::string> SplitAtNul(std::string_view text) {
  std::vector<std::string> pieces(1);
  for (char character : text) {
    if (character == '\0') {
      pieces.emplace_back();
    } else {
      pieces.back() += character;
    }
  }
  return pieces;
}

orvane::SessionData Reported(std::string_view text) {
  const std::vector<std::string> pieces = SplitAtNul(text);
  orvane::SessionData session;
  session.curQuestion = pieces[0];
  if (pieces.size() > 1) session.order = pieces[1];
  std::size_t next = 2;
  // Each entry starts with a piece that says whether it is a variable or an answer.
  while (next + 1 < pieces.size()) {
    if (pieces[next].size() % 2 == 0) {
      session.variables.push_back(
          {pieces[next + 1], next + 2 < pieces.size() ? pieces[next + 2] : ""});
      next += 3;
    } else {
      orvane::SessionAnswer answer;
      answer.label = pieces[next + 1];
      if (next + 2 < pieces.size()) answer.answer = pieces[next + 2];
      if (next + 3 < pieces.size()) answer.question = pieces[next + 3];
      answer.skipped = pieces[next].size() % 4 == 1;
      session.answers.push_back(answer);
      next += 4;
    }
  }
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const orvane::SessionData first =
      bytes[0] % 2 == 0 ? orvane::SessionData::Parse(text) : Reported(text);
  const std::string built = first.Build();
  const orvane::SessionData reread = orvane::SessionData::Parse(built);
  if (reread.Build() != built) std::abort();
  if (orvane::SessionData::Parse(reread.Build()) != reread) std::abort();
  return 0;
}
