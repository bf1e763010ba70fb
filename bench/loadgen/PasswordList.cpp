/*
 * Loads the CSV password file whole, finds the "name" and "password" columns by their header, and
 * maps each later row's name to its password. Other columns, such as alias, are ignored.
 */
#include "PasswordList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/util/CsvText.h"

namespace orvane::loadgen {

std::map<std::string, std::string> ReadPasswordList(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  const CsvTable table = ReadCsv(text.str());
  if (table.records.empty()) throw std::runtime_error(path + ": empty");
  const std::vector<std::string>& header = table.records.front().fields;
  // The header's size marks "not found"; if a column name appears twice, the last one wins.
  std::size_t name = header.size();
  std::size_t password = header.size();
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == "name") name = i;
    if (header[i] == "password") password = i;
  }
  if (name == header.size() || password == header.size()) {
    throw std::runtime_error(path + ": needs the columns name and password");
  }
  std::map<std::string, std::string> passwords;
  // Row 0 is the header. Rows whose field count differs from the header's are skipped silently,
  // and a repeated name keeps its later password.
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const std::vector<std::string>& fields = table.records[r].fields;
    if (fields.size() == header.size()) passwords[fields[name]] = fields[password];
  }
  return passwords;
}

}  // namespace orvane::loadgen
