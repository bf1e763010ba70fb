#include "client/platform/PictureCache.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <system_error>

#include "core/util/FileHelpers.h"

namespace orvane::client {
namespace {

constexpr const char* kCacheFolderName = "ImageSave";

std::filesystem::path FromQt(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString ToQt(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

/// Asking the file system for permissions is unreliable across platforms (access lists, folder
/// virtualisation), so the folder is tried: a file that can be created there can be cached.
bool CanCreateFileIn(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  QTemporaryFile probe(ToQt(folder / "probe-XXXXXX"));
  return probe.open();
}

}  // namespace

std::filesystem::path PictureCacheFolderBelow(const std::filesystem::path& programFolder,
                                              const std::filesystem::path& userCacheFolder) {
  std::filesystem::path besideProgram = programFolder / kCacheFolderName;
  orvane::MakeFolder(besideProgram);
  if (CanCreateFileIn(besideProgram)) return besideProgram;
  return userCacheFolder / kCacheFolderName;
}

std::filesystem::path PictureCacheFolder() {
  return PictureCacheFolderBelow(
      FromQt(QCoreApplication::applicationDirPath()),
      FromQt(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
}

}  // namespace orvane::client
