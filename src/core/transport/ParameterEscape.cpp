/*
 * Converts a command parameter to and from the escaped form: every "%" becomes "%25" first, then
 * the space of each marker becomes "%20", and unescaping reads both codes back in one pass.
 */
#include "core/transport/ParameterEscape.h"

#include "core/transport/FrameLine.h"

namespace orvane {

bool ParameterNeedsEscape(std::string_view parameter) {
  return FindMarker(parameter) != std::string_view::npos;
}

std::string EscapeParameter(std::string_view parameter) {
  std::string percents;
  percents.reserve(parameter.size() + 8);
  for (const char character : parameter) {
    if (character == '%') {
      percents += "%25";
    } else {
      percents += character;
    }
  }
  // No marker holds a "%", so the markers are where they were; each loses its space.
  std::string escaped;
  escaped.reserve(percents.size() + 8);
  std::string_view rest = percents;
  for (std::size_t marker = FindMarker(rest); marker != std::string_view::npos;
       marker = FindMarker(rest)) {
    // The marker's space sits kMarkerCut - 1 characters into it, so "a BEGIN HEADERS" gives "a
    // BEGIN%20HEADERS"; the search then resumes just past that space.
    const std::size_t space = marker + kMarkerCut - 1;
    escaped.append(rest.substr(0, space)).append("%20");
    rest.remove_prefix(space + 1);
  }
  escaped.append(rest);
  return escaped;
}

std::string UnescapeParameter(std::string_view escaped) {
  std::string parameter;
  parameter.reserve(escaped.size());
  for (std::size_t at = 0; at < escaped.size(); ++at) {
    const std::string_view rest = escaped.substr(at);
    if (rest.starts_with("%25")) {
      parameter += '%';
      // With the loop's own increment this passes all three characters of the code; a "%" followed
      // by anything else is copied unchanged.
      at += 2;
    } else if (rest.starts_with("%20")) {
      parameter += ' ';
      at += 2;
    } else {
      parameter += escaped[at];
    }
  }
  return parameter;
}

}  // namespace orvane
