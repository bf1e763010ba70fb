#pragma once

#include <filesystem>

namespace orvane {

/// True when the file exists, can be read and is longer than 0 bytes; false when it is empty,
/// missing, a folder, or cannot be examined.
bool FileExists(const std::filesystem::path& path);

/// Creates the folder and any missing folders above it; a failure (for example, the folder
/// exists already) is ignored.
void MakeFolder(const std::filesystem::path& path);

}  // namespace orvane
