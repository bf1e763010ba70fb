#include "core/util/TempFiles.h"

#include <system_error>
#include <vector>

namespace orvane {
namespace {

// The program's one list; the client runs everything on one thread, so it needs no lock.
std::vector<std::filesystem::path>& TempFileList() {
  static std::vector<std::filesystem::path> list;
  return list;
}

}  // namespace

void RegisterTempFile(const std::filesystem::path& path) {
  TempFileList().push_back(path);
}

void DeleteTempFiles() {
  for (const std::filesystem::path& path : TempFileList()) {
    std::error_code error;
    // Only files are deleted: a folder listed by mistake is left alone, even when empty.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) continue;
    std::filesystem::remove(path, error);
  }
  TempFileList().clear();
}

}  // namespace orvane
