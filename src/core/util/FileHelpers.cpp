/*
 * Wraps std::filesystem calls in their error_code overloads, so a failure gives false or is
 * dropped.
 */
#include "core/util/FileHelpers.h"

#include <fstream>
#include <system_error>

namespace orvane {

bool FileExists(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0) return false;
  // Opening the stream checks that the file can be read, which the size check does not.
  return std::ifstream(path, std::ios::binary).is_open();
}

void MakeFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
}

}  // namespace orvane
