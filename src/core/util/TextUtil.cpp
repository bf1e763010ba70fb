#include "core/util/TextUtil.h"

#include "core/util/Cp1252.h"

namespace orvane {

std::string CapitalizeFirst(std::string_view text) {
  std::string result(text);
  if (!result.empty()) result.front() = UpperCaseCp1252(result.front());
  return result;
}

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement) {
  if (search.empty()) return;
  std::size_t found = text.find(search);
  if (found == std::string::npos) return;
  // Building a new text keeps long texts with many matches linear; the scan resumes in the
  // original text right after each match, which is the same as resuming after the inserted
  // replacement in the changed text.
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  while (found != std::string::npos) {
    result.append(text, start, found - start);
    result.append(replacement);
    start = found + search.size();
    found = text.find(search, start);
  }
  result.append(text, start, std::string::npos);
  text = std::move(result);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string joined;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    if (index > 0) joined += separator;
    joined += pieces[index];
  }
  return joined;
}

}  // namespace orvane
