#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/bankimport/Fraction.h"

namespace orvane {

/// The Orvane question an item of another system becomes.
enum class DraftKind {
  SingleChoice,  // one option of up to five is right
  CheckAll,      // every entry ticked or left unticked earns its points
  Typed,         // a typed line that must equal one of the accepted answers
  Essay,         // a longer text, asked but not scored: other systems mark essays by hand
  Page,          // an HTML page that asks nothing (a description)
};

/// An accepted answer (typed), a check-list entry or a keyword, with its share of the weight.
struct DraftEntry {
  std::string text;
  /// The share of the question's weight the entry earns: 1 is the whole weight.
  Fraction credit;
  /// Check-all: the entry earns its credit when ticked (true) or when left unticked (false).
  bool mustBeChecked = true;
};

/// One question before it is written as a record. Texts are UTF-8; the writer makes them what
/// the client can show.
struct DraftQuestion {
  DraftKind kind = DraftKind::SingleChoice;
  /// The item's own title or identifier, from which the question's identifier is made.
  std::string title;
  std::string statement;
  /// The statement is HTML (a page the client shows as such) rather than plain text.
  bool statementIsHtml = false;
  /// The points the question is worth in its own system.
  Fraction weight = Fraction::Whole(1);
  /// Single choice: the options, and which one (from 1) is right.
  std::vector<std::string> options;
  int correctOption = 0;
  /// Check-all and typed: the key.
  std::vector<DraftEntry> entries;
  /// The picture beside the question: an index into the bank's pictures, or none.
  std::size_t picture = kNoPicture;
  /// The item's report, where the writer adds what it changes.
  std::size_t report = 0;

  static constexpr std::size_t kNoPicture = static_cast<std::size_t>(-1);
};

/// A picture an item shows, under the name it had there ("diagram.png").
struct BankPicture {
  std::string name;
  std::string bytes;
};

}  // namespace orvane
