/*
 * Reads and writes comma-separated text. ReadCsv walks the text one character at a time, switching
 * between quoted and unquoted states and counting lines, so each record and an unclosed quote can
 * be located. CsvField and CsvLine quote a field only when needed.
 */
#include "core/util/CsvText.h"

#include <algorithm>

namespace orvane {

CsvTable ReadCsv(std::string_view text, char separator) {
  // A UTF-8 byte-order mark is dropped so it does not join the first field.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvTable table;
  CsvRecord record;
  std::string field;
  std::size_t line = 1;
  bool quoted = false;
  std::size_t quoteLine = 0;
  // Whether the current record has anything yet, so that empty lines give no record.
  bool started = false;

  auto endField = [&] {
    record.fields.push_back(std::move(field));
    field.clear();
  };
  auto endRecord = [&] {
    if (started) {
      endField();
      table.records.push_back(std::move(record));
    }
    record = CsvRecord{};
    field.clear();
    started = false;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Until the record has content its line follows the counter, so empty lines before it are not
    // taken as its start.
    if (!started) record.line = line;
    if (quoted) {
      // A doubled quote inside quotes is one literal quote. A single one ends the quoted part, and
      // later text still joins the same field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == separator) {
      started = true;
      endField();
      continue;
    }
    switch (c) {
      case '"':
        quoted = true;
        quoteLine = line;
        started = true;
        break;
      case '\r':
        // The CR of a CR LF is skipped so the LF alone ends the record; a lone CR stays in the
        // field.
        if (i + 1 < text.size() && text[i + 1] == '\n') break;
        field += c;
        started = true;
        break;
      case '\n':
        endRecord();
        ++line;
        break;
      default:
        field += c;
        started = true;
    }
  }
  if (quoted) table.unclosedQuoteLine = quoteLine;
  endRecord();
  return table;
}

char CsvSeparator(std::string_view text) {
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  const auto count = [&](char candidate) {
    return std::count(firstLine.begin(), firstLine.end(), candidate);
  };
  // A tie, including a first line holding neither character, gives ",".
  return count(';') > count(',') ? ';' : ',';
}

std::string CsvField(std::string_view field) {
  const bool plain = field.find_first_of(",\"\r\n") == std::string_view::npos &&
                     (field.empty() || (field.front() != ' ' && field.back() != ' '));
  if (plain) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\r\n";
}

}  // namespace orvane
