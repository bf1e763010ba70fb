#pragma once

#include <QLockFile>
#include <filesystem>
#include <memory>

namespace orvane::client {

/// The picture cache of one run of the program: a folder of its own below the cache's root, so
/// nothing an earlier run fetched is ever shown (the teacher may have replaced a picture since,
/// or a failed download may have left part of one). While the run lasts it holds a lock file in
/// its folder; when one starts it removes everything below the root that no running program
/// holds, which is what killed or crashed runs left behind, and when it ends normally it removes
/// its own folder.
class PictureCacheRun {
 public:
  explicit PictureCacheRun(const std::filesystem::path& cacheRoot);
  ~PictureCacheRun();
  PictureCacheRun(const PictureCacheRun&) = delete;
  PictureCacheRun& operator=(const PictureCacheRun&) = delete;

  const std::filesystem::path& Folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
  std::unique_ptr<QLockFile> m_lock;
};

/// This run's picture folder, below "ImageSave" in the user's cache folder (the XDG cache folder
/// on Linux), made on the first call and the same for the whole run.
std::filesystem::path PictureCacheFolder();

}  // namespace orvane::client
