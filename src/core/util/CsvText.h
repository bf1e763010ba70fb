#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// One record of a comma-separated text and the line it starts on (from 1).
struct CsvRecord {
  std::size_t line = 0;
  std::vector<std::string> fields;
};

/// The records of a comma-separated text as spreadsheets write it (RFC 4180): fields in double
/// quotes may hold commas, line breaks and doubled quotes; lines end in LF or CRLF. Empty lines
/// are skipped. A byte-order mark at the start is dropped.
struct CsvTable {
  std::vector<CsvRecord> records;
  /// Set when the text ends inside a quoted field: the line the field starts on.
  std::optional<std::size_t> unclosedQuoteLine;
};

/// `separator` is "," or, as spreadsheets write it where "," is the decimal comma, ";".
CsvTable ReadCsv(std::string_view text, char separator = ',');

/// The separator of a CSV text: ";" when its first line holds more of them than of ",", else
/// ",".
char CsvSeparator(std::string_view text);

/// The field as a CSV field: in double quotes, with its quotes doubled, when it holds a comma,
/// a quote, a line break or leading or trailing blanks; as it is otherwise.
std::string CsvField(std::string_view field);

/// The fields as one CSV line ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace orvane
