#include "core/util/FieldRecord.h"

#include "core/util/TextUtil.h"

namespace orvane {
namespace {

std::string WithoutLineBreaks(std::string field) {
  for (char& character : field) {
    if (character == '\r' || character == '\n') character = ' ';
  }
  return field;
}

// A one-character separator becomes a blank; a longer one keeps its characters, apart, and a
// field that ends with its first character gets a blank after it, or the reader would find the
// separator one character early.
std::string Neutralised(std::string field, std::string_view separator) {
  std::string broken;
  if (separator.size() > 1) {
    for (char character : separator) {
      broken += character;
      broken += ' ';
    }
    broken.pop_back();
  } else {
    broken = " ";
  }
  ReplaceAll(field, separator, broken);
  if (separator.size() > 1 && !field.empty() && field.back() == separator.front()) field += ' ';
  return field;
}

}  // namespace

std::vector<std::string> ReadFields(std::string_view record, std::string_view separator,
                                    std::size_t count) {
  std::vector<std::string> fields;
  if (count == 0) return fields;
  std::size_t start = 0;
  while (fields.size() + 1 < count) {
    const std::size_t end = record.find(separator, start);
    if (end == std::string_view::npos) break;
    fields.emplace_back(record.substr(start, end - start));
    start = end + separator.size();
  }
  fields.emplace_back(start <= record.size() ? record.substr(start) : std::string_view());
  fields.resize(count);
  return fields;
}

std::string WriteFields(const std::vector<std::string>& fields, std::string_view separator) {
  std::string record;
  for (std::size_t index = 0; index < fields.size(); ++index) {
    std::string field = WithoutLineBreaks(fields[index]);
    if (index + 1 < fields.size()) {
      field = Neutralised(std::move(field), separator);
      record += field;
      record += separator;
    } else {
      record += field;
    }
  }
  return record;
}

}  // namespace orvane
