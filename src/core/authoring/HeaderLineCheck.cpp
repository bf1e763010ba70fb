/*
 * Checks the typed fields of a test's header line. The line is split on "|", and each position in
 * the table is tried as a number or a truth value according to its entry. Each field that does not
 * read gets its own error on the same line.
 */
#include "core/authoring/HeaderLineCheck.h"

#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <cstdint>
#include <vector>

namespace orvane {

namespace {

enum class HeaderValue { Number, Truth };

struct HeaderField {
  std::size_t position;
  const char* name;
  HeaderValue value;
};

// Positions are 0-based; positions 0, 1 and 8, and anything past 11, are not checked.
constexpr HeaderField kHeaderFields[] = {
    {2, "test mode", HeaderValue::Number},
    {3, "time limit", HeaderValue::Number},
    {4, "allow previous", HeaderValue::Truth},
    {5, "display correct answer", HeaderValue::Truth},
    {6, "must answer", HeaderValue::Number},
    {7, "allow once only", HeaderValue::Truth},
    {9, "allow sessions", HeaderValue::Truth},
    {10, "show report", HeaderValue::Truth},
    {11, "randomize questions", HeaderValue::Truth},
};

bool Reads(const HeaderField& field, const std::string& text) {
  if (field.value == HeaderValue::Truth) return ReadTruth(text).has_value();
  // Test mode at position 2 may take a 32-bit value; the other numbers must read as 16-bit.
  if (field.position == 2) return ReadRounded<std::int32_t>(text).has_value();
  return ReadRounded<std::int16_t>(text).has_value();
}

}  // namespace

void CheckHeaderLine(std::string_view line, std::size_t lineNumber, ProblemList& problems) {
  const std::vector<std::string> fields = Split(line, "|");
  for (const HeaderField& field : kHeaderFields) {
    // Absent and empty fields are skipped, so a short header raises nothing.
    if (field.position >= fields.size() || fields[field.position].empty()) continue;
    if (Reads(field, fields[field.position])) continue;
    const char* expected = field.value == HeaderValue::Truth ? "True or False" : "a number";
    problems.Error(lineNumber, "the header's " + std::string(field.name) + " (position " +
                                   std::to_string(field.position) + ") is '" +
                                   fields[field.position] + "', not " + expected +
                                   ", so the client uses the default");
  }
}

}  // namespace orvane
