/*
 * Turns the command line into a LaunchRequest by scanning its words for "-launch".
 */
#include "core/session/CommandLine.h"

#include <vector>

#include "core/util/TextUtil.h"

namespace orvane {

LaunchRequest ReadCommandLine(std::string_view commandLine) {
  LaunchRequest request;
  const std::vector<std::string> words = Split(commandLine, " ");
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "-launch") continue;
    request.AutoLoadedTest = true;
    // A later "-launch" with a word after it replaces an earlier test.
    if (i + 1 < words.size()) request.AutoLoadTest = words[i + 1];
  }
  return request;
}

}  // namespace orvane
