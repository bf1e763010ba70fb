#pragma once

#include <map>
#include <string>

namespace orvane::loadgen {

/// Reads the password list that "user import --passwords" writes (CSV with the columns name,
/// alias, password): password by user name. Throws std::runtime_error when the file cannot be
/// read or has no name and password columns.
std::map<std::string, std::string> ReadPasswordList(const std::string& path);

}  // namespace orvane::loadgen
