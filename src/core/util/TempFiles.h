#pragma once

#include <filesystem>

namespace orvane {

/// Adds a path to the program's one list of temporary files (a path may be listed twice).
void RegisterTempFile(const std::filesystem::path& path);

/// Deletes every file in the list, skipping those that cannot be deleted or are gone already,
/// then empties the list. Never reports a failure.
void DeleteTempFiles();

}  // namespace orvane
