#pragma once

#include <filesystem>

namespace orvane::client {

/// The folder question pictures are cached in: "ImageSave" below the program's folder when it is
/// writable, else below the user's cache folder.
std::filesystem::path PictureCacheFolder();

/// The same choice between two given folders. The program's folder counts as writable when
/// "ImageSave" can be made below it and a file can be created in there; an installed program's
/// folder usually cannot take one.
std::filesystem::path PictureCacheFolderBelow(const std::filesystem::path& programFolder,
                                              const std::filesystem::path& userCacheFolder);

}  // namespace orvane::client
