#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::test {

/// A test document of the repository (relative to its root) as the server sends it: lines end
/// in CR LF whatever the file uses.
inline std::string ReadDocumentFile(const std::string& relativePath) {
  std::ifstream file(std::string(ORVANE_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string document;
  for (const char character : text.str()) {
    if (character == '\n' && (document.empty() || document.back() != '\r')) document += '\r';
    document += character;
  }
  return document;
}

/// The ".txt" documents directly in a folder of the repository, as paths relative to its root,
/// sorted.
inline std::vector<std::string> DocumentFilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ORVANE_SOURCE_DIR) + "/" + folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      paths.push_back(folder + "/" + entry.path().filename().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace orvane::test
