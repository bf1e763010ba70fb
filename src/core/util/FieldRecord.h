#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The fields of a record joined by a separator ("||", "|", ","), as the feeds and replies
/// carry them. Reading pads a short record with empty fields and, when the record holds more
/// separators than fields, leaves the rest in the last field, so a long text at the end (an
/// authorisation text, a custom score) survives whole.
std::vector<std::string> ReadFields(std::string_view record, std::string_view separator,
                                    std::size_t count);

/// Joins the fields. A separator inside a field other than the last would move every field
/// after it, so there it is broken up ("||" becomes "| |", a one-character separator a blank, and
/// a field ending in "|" before "||" gets a blank after it); line breaks, which end records, become
/// blanks in every field.
std::string WriteFields(const std::vector<std::string>& fields, std::string_view separator);

}  // namespace orvane
