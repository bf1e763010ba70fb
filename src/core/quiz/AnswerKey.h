#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// One entry of the answer key that typed, check-all and essay questions keep in Option1:
/// entries are separated by "<FILL>", the fields of an entry by ";".
struct AnswerKeyEntry {
  /// An accepted answer (typed), a check-list text (check-all) or a keyword (essay).
  std::string text;
  /// What the entry earns: the whole part of its points field, rounded down; may be negative.
  std::int64_t points = 0;
  /// Check-all only: true when the entry must be checked to earn its points, false when it must
  /// be left unchecked.
  bool mustBeChecked = false;
};

/// The usable entries of an answer key for a question type (3 typed, 4 check-all, 5 essay).
/// An entry with fewer fields than its type reads (two, or three for check-all), whose points are
/// not a number, or whose check-all flag is not a truth value, is skipped.
std::vector<AnswerKeyEntry> ParseAnswerKey(std::string_view key, std::int32_t qtype);

/// One row of the check list a check-all question shows.
struct CheckListRow {
  std::string text;
  bool checked = false;
};

/// The check list of a check-all question: one row per key entry (malformed ones included, since
/// the list only shows texts), the entry's text before its first ";". A row is checked when its
/// text occurs in the stored answer, letter case counting, so "Re" shows checked beside "Red".
std::vector<CheckListRow> CheckListRows(std::string_view key, std::string_view storedAnswer);

/// The stored answer of a check list: the texts of the checked rows in list order, joined by ",".
std::string CheckedTexts(const std::vector<CheckListRow>& rows);

/// The text in Windows-1252 capitals, as answers are compared with their key.
std::string UpperCaseText(std::string_view text);

}  // namespace orvane
