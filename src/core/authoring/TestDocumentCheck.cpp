/*
 * Checks a whole test document. A text that is only whitespace, or that holds a NUL byte, gets a
 * single error and nothing else is checked. Otherwise the encoding is checked, a UTF-8 byte order
 * mark is skipped, and each non-empty line is routed by the text before its first '|': header,
 * trigger, variables, test id, order, or otherwise a question. Trigger and order lines are kept in
 * a DocumentScan and checked only after every line is scanned, because they need all the variable
 * names and question identifiers, which may appear later in the text. The problems are finally
 * sorted stably by line.
 */
#include "core/authoring/TestDocumentCheck.h"

#include "core/authoring/DocumentEncoding.h"
#include "core/authoring/HeaderLineCheck.h"
#include "core/authoring/QuestionRecordCheck.h"
#include "core/authoring/TriggerLineCheck.h"
#include "core/quiz/DocumentMarkers.h"
#include "core/util/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace orvane {

namespace {

// number is 1-based and counts the empty lines that are dropped, so "a\n\nb" gives {1,"a"} and
// {3,"b"}.
struct NumberedLine {
  std::size_t number;
  std::string text;
};

// The non-empty lines, numbered as an editor shows them.
std::vector<NumberedLine> NonEmptyLines(std::string_view text) {
  std::vector<NumberedLine> lines;
  std::size_t number = 0;
  for (std::string& line : Split(text, "\n")) {
    ++number;
    // Removing the '\r' lets LF and CR LF files be read alike; a line that is only "\r" becomes
    // empty and is dropped.
    if (line.ends_with('\r')) line.pop_back();
    if (!line.empty()) lines.push_back({number, std::move(line)});
  }
  return lines;
}

// all_of is true for an empty range, so an empty text also counts as whitespace only.
bool IsWhitespaceOnly(std::string_view text) {
  return std::ranges::all_of(text,
                             [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Folding byte by byte lets a marker that differs from a known one only in letter case be
// recognised.
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

constexpr std::string_view kMarkers[] = {kHeaderMarker, kTriggerMarker, kVariablesMarker,
                                         kTestIdMarker, kOrderMarker};

// A first field in braces that is no marker was most likely meant as one; the client takes it
// for a question.
bool CheckMisspeltMarker(const std::string& marker, std::size_t line, ProblemList& problems) {
  // Returns true when the first field should go on to the identifier and record checks; false when
  // an error already explains the line, so ScanLine stops. ScanLine only calls this for fields
  // that matched no marker exactly.
  if (!marker.starts_with('{')) return true;
  for (std::string_view known : kMarkers) {
    if (Folded(marker) == Folded(known)) {
      problems.Error(line, "'" + marker + "' is read as a question; write it as '" +
                               std::string(known) + "' (letter case counts)");
      return false;
    }
  }
  // "{x" without a closing brace is taken as an ordinary identifier; "{x}" is reported as an
  // unknown line kind.
  if (marker.ends_with('}')) {
    problems.Error(line, "there is no line kind '" + marker +
                             "' (the kinds are {HEADER}, {TESTID}, {VARIABLES}, {TRIGGER} and "
                             "{ORDER}); the client reads it as a question");
    return false;
  }
  return true;
}

// The variables of a "{VARIABLES}" line: name, type and value per "|:|"-separated field.
void ReadVariables(std::string_view line, std::size_t number, std::set<std::string>& variables,
                   ProblemList& problems) {
  const std::vector<std::string> fields = Split(line, kElementSeparator);
  // Field 0 is the marker itself. Empty fields, such as one after a final separator, are skipped.
  for (std::size_t index = 1; index < fields.size(); ++index) {
    if (fields[index].empty()) continue;
    const std::vector<std::string> parts = Split(fields[index], ",");
    if (parts[0].empty()) {
      problems.Error(number, "the variable '" + fields[index] + "' has no name");
      continue;
    }
    // Only a two-part field whose type is "5" passes without a warning, so "score,1" warns and
    // "notes,5" does not.
    if (parts.size() < 3 && !(parts.size() == 2 && parts[1] == "5")) {
      problems.Warning(number,
                       "the variable '" + fields[index] + "' is not written as name,type,value");
    }
    // The name is recorded even after a warning, so scripts that use it do not also get an
    // undefined-variable error.
    variables.insert(parts[0]);
  }
}

// questionLines maps each non-empty identifier to the line where it first appears; questions
// counts every question line, including those with a misspelt marker.
struct DocumentScan {
  std::map<std::string, std::size_t> questionLines;
  std::set<std::string> variables;
  std::vector<NumberedLine> triggers;
  std::vector<NumberedLine> orders;
  std::size_t questions = 0;
};

void ScanLine(const NumberedLine& line, const std::set<std::string>* knownPictures,
              DocumentScan& scan, ProblemList& problems) {
  const std::vector<std::string> fields = Split(line.text, "|");
  const std::string& marker = fields[0];
  if (marker == kHeaderMarker) {
    CheckHeaderLine(line.text, line.number, problems);
  } else if (marker == kTriggerMarker) {
    scan.triggers.push_back(line);
  } else if (marker == kVariablesMarker) {
    ReadVariables(line.text, line.number, scan.variables, problems);
  } else if (marker == kTestIdMarker || marker == kOrderMarker) {
    // A test id line with text is accepted without further checks; only order lines are kept for
    // CheckOrders.
    if (fields.size() < 2 || fields[1].empty()) {
      problems.Warning(line.number, marker + " is followed by nothing, so the line is ignored");
    } else if (marker == kOrderMarker) {
      scan.orders.push_back(line);
    }
  } else {
    // The line is counted before the marker check because the client still reads a misspelt marker
    // line as a question.
    ++scan.questions;
    if (!CheckMisspeltMarker(marker, line.number, problems)) return;
    if (marker.find(',') != std::string::npos) {
      problems.Error(line.number, "the question identifier '" + marker +
                                      "' holds a ','; the question order joins identifiers by "
                                      "',', so write it without one");
    }
    // An empty identifier is not recorded, so several empty ones are not reported as duplicates,
    // although the record is still checked.
    if (!marker.empty()) {
      const auto [first, added] = scan.questionLines.emplace(marker, line.number);
      if (!added) {
        problems.Error(line.number, "the question identifier '" + marker +
                                        "' is used already on line " +
                                        std::to_string(first->second));
      }
    }
    CheckQuestionRecord(line.text, line.number, knownPictures, problems);
  }
}

void CheckOrders(const DocumentScan& scan, ProblemList& problems) {
  for (const NumberedLine& line : scan.orders) {
    // Indexing [1] relies on ScanLine keeping only order lines with a non-empty second field.
    for (const std::string& id : Split(Split(line.text, "|")[1], ",")) {
      if (!scan.questionLines.contains(id)) {
        problems.Warning(line.number, "the order names '" + id + "', which no question is");
      }
    }
  }
}

}  // namespace

std::vector<DocumentProblem> CheckTestDocument(std::string_view text,
                                               const std::set<std::string>* knownPictures) {
  ProblemList problems;
  if (IsWhitespaceOnly(text)) {
    problems.Error(1, "the document is empty");
    return std::move(problems.Problems());
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n');
    problems.Error(static_cast<std::size_t>(line),
                   "the file holds binary data (a NUL byte); it is not a test document");
    return std::move(problems.Problems());
  }
  // The encoding check sees the raw text, byte order mark included.
  CheckEncoding(text, problems);

  DocumentScan scan;
  // Without removing the mark, the first line's marker would not compare equal to a known one.
  const std::string_view body =
      text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
  const std::vector<NumberedLine> lines = NonEmptyLines(body);
  for (const NumberedLine& line : lines) ScanLine(line, knownPictures, scan, problems);
  // Variables may be defined below the triggers that use them: all are defined before any
  // trigger runs.
  for (const NumberedLine& line : scan.triggers) {
    CheckTriggerLine(line.text, line.number, scan.variables, problems);
  }
  CheckOrders(scan, problems);
  if (scan.questions == 0) {
    problems.Error(lines.empty() ? 1 : lines.back().number,
                   "the document has no questions; the client says \"This test does not have "
                   "any questions!\" and closes it");
  }

  std::vector<DocumentProblem>& found = problems.Problems();
  // The sort is stable, so problems on the same line keep the order in which they were found.
  std::ranges::stable_sort(found, {}, &DocumentProblem::line);
  return std::move(found);
}

}  // namespace orvane
