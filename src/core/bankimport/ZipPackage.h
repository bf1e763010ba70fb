#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/bankimport/PackageFiles.h"

struct zip;

namespace orvane {

/// A content package read from its bytes in memory; nothing is written to disk, so an entry's
/// name never becomes a path. Every read is bounded: a package of more entries than any question
/// bank holds is refused, and no entry, nor all reads together, may unpack to more than the
/// limits below, whatever sizes the archive claims (a zip bomb stops at the limit).
class ZipPackage : public PackageFiles {
 public:
  static constexpr std::size_t kMaxEntries = 20000;
  static constexpr std::size_t kMaxEntrySize = 32 * 1024 * 1024;
  static constexpr std::size_t kMaxTotalSize = 128 * 1024 * 1024;

  /// Whether the bytes begin as a zip archive does.
  static bool LooksLikeZip(std::string_view bytes);
  /// Opens the archive, or returns none with `error` saying why.
  static std::unique_ptr<ZipPackage> Open(std::string bytes, std::string& error);

  ~ZipPackage() override;
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  PackageFile Read(const std::string& path) override;

 private:
  explicit ZipPackage(std::string bytes);

  // The archive reads from these bytes in place, so they live as long as it does.
  std::string m_bytes;
  struct zip* m_archive = nullptr;
  std::size_t m_totalRead = 0;
};

}  // namespace orvane
