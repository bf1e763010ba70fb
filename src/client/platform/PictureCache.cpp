#include "client/platform/PictureCache.h"

#include <QStandardPaths>
#include <QString>
#include <random>
#include <string>
#include <system_error>

namespace orvane::client {
namespace {

constexpr const char* kCacheFolderName = "ImageSave";
constexpr const char* kRunPrefix = "run-";
constexpr const char* kLockName = "run.lock";

std::filesystem::path FromQt(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString ToQt(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

/// A lock that counts as held while the program that took it runs, however long that is.
std::unique_ptr<QLockFile> RunLock(const std::filesystem::path& folder) {
  auto lock = std::make_unique<QLockFile>(ToQt(folder / kLockName));
  lock->setStaleLockTime(0);
  return lock;
}

/// Whether a running program holds the entry as its run folder.
bool HeldByARun(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_directory(error) || !entry.path().filename().string().starts_with(kRunPrefix)) {
    return false;
  }
  // The lock of a program that no longer runs is stale and can be taken.
  return !RunLock(entry.path())->tryLock(0);
}

void RemoveLeftovers(const std::filesystem::path& cacheRoot) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(cacheRoot, error), end; !error && entry != end;
       entry.increment(error)) {
    if (HeldByARun(*entry)) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry->path(), ignored);
  }
}

std::filesystem::path NewRunFolder(const std::filesystem::path& cacheRoot) {
  std::random_device random;
  std::error_code error;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path folder =
        cacheRoot / (kRunPrefix + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) return folder;
  }
  // A root that takes no folder: pictures are then fetched each time, as nothing can be cached.
  return cacheRoot / (std::string(kRunPrefix) + "unavailable");
}

}  // namespace

PictureCacheRun::PictureCacheRun(const std::filesystem::path& cacheRoot) {
  std::error_code error;
  std::filesystem::create_directories(cacheRoot, error);
  RemoveLeftovers(cacheRoot);
  m_folder = NewRunFolder(cacheRoot);
  m_lock = RunLock(m_folder);
  m_lock->tryLock(0);
}

PictureCacheRun::~PictureCacheRun() {
  m_lock->unlock();
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

std::filesystem::path PictureCacheFolder() {
  static const PictureCacheRun run(
      FromQt(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)) / kCacheFolderName);
  return run.Folder();
}

}  // namespace orvane::client
