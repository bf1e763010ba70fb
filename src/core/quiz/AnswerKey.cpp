/*
 * Reads the answer keys kept in a question's Option1 text. ParseAnswerKey turns the
 * "<FILL>"-separated entries into scored AnswerKeyEntry values. CheckListRows takes only each
 * entry's text to build a check-all list, checking the rows found in the stored answer.
 * CheckedTexts turns those rows back into a stored answer, and UpperCaseText gives the
 * Windows-1252 capitals used for comparing answers.
 */
#include "core/quiz/AnswerKey.h"

#include "core/util/Cp1252.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

constexpr std::string_view kEntrySeparator = "<FILL>";
constexpr std::string_view kFieldSeparator = ";";
// Check-all (qtype 4) is the only type that reads a third field, the must-be-checked flag.
constexpr std::int32_t kCheckAllType = 4;

// Points are kept within 32 bits, so adding up every entry of every question cannot overflow.
std::optional<std::int64_t> ReadPoints(std::string_view text) {
  const std::optional<double> number = ReadNumber(text);
  if (!number) return std::nullopt;
  // Clamping to ±INT32_MAX keeps every entry's points in 32 bits, so a points field above
  // 2147483647 counts as 2147483647.
  const double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int64_t>(std::clamp(IntegerPart(*number), -limit, limit));
}

}  // namespace

std::vector<AnswerKeyEntry> ParseAnswerKey(std::string_view key, std::int32_t qtype) {
  const std::size_t fieldsNeeded = qtype == kCheckAllType ? 3 : 2;
  std::vector<AnswerKeyEntry> entries;
  for (const std::string& entryText : Split(key, kEntrySeparator)) {
    const std::vector<std::string> fields = Split(entryText, kFieldSeparator);
    // Entries too short for their type are dropped, not padded: a check-all entry "Red;2" has no
    // flag and is skipped.
    if (fields.size() < fieldsNeeded) continue;
    const std::optional<std::int64_t> points = ReadPoints(fields[1]);
    if (!points) continue;
    // mustBeChecked starts false and is only read from the entry for check-all keys.
    AnswerKeyEntry entry{fields[0], *points, false};
    if (qtype == kCheckAllType) {
      const std::optional<bool> mustBeChecked = ReadTruth(fields[2]);
      if (!mustBeChecked) continue;
      entry.mustBeChecked = *mustBeChecked;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<CheckListRow> CheckListRows(std::string_view key, std::string_view storedAnswer) {
  std::vector<CheckListRow> rows;
  for (const std::string& entryText : Split(key, kEntrySeparator)) {
    // With no ";" in the entry, find gives npos and substr keeps the whole entry as the row text.
    std::string text = entryText.substr(0, entryText.find(kFieldSeparator));
    // This is a substring search, not a comparison of whole items.
    const bool checked = storedAnswer.find(text) != std::string_view::npos;
    rows.push_back(CheckListRow{std::move(text), checked});
  }
  return rows;
}

std::string CheckedTexts(const std::vector<CheckListRow>& rows) {
  std::string joined;
  bool first = true;
  for (const CheckListRow& row : rows) {
    if (!row.checked) continue;
    if (!first) joined += ',';
    joined += row.text;
    first = false;
  }
  return joined;
}

std::string UpperCaseText(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperCaseCp1252);
  return upper;
}

}  // namespace orvane
