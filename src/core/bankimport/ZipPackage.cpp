/*
 * Reads the entries of a zip archive held in memory through libzip, capping both the entry count
 * and the unpacked bytes. Open builds the object first, so m_bytes has its final address before
 * libzip reads from it, then checks consistency and counts the entries. Read locates an entry by
 * name, refuses an encrypted one and unpacks it in chunks. m_totalRead carries over across every
 * Read on the same package, so the total limit holds for the whole package.
 */
#include "core/bankimport/ZipPackage.h"

#include <zip.h>

namespace orvane {

bool ZipPackage::LooksLikeZip(std::string_view bytes) {
  // These are the local file header signature and the end-of-central-directory signature; an empty
  // archive begins with the second.
  return bytes.starts_with(std::string_view("PK\x03\x04", 4)) ||
         bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

ZipPackage::ZipPackage(std::string bytes) : m_bytes(std::move(bytes)) {}

ZipPackage::~ZipPackage() {
  if (m_archive != nullptr) zip_discard(m_archive);
}

std::unique_ptr<ZipPackage> ZipPackage::Open(std::string bytes, std::string& error) {
  // The bytes move into the package before the source is made, since the buffer source reads
  // m_bytes in place; a freep of 0 leaves their ownership with the package.
  std::unique_ptr<ZipPackage> package(new ZipPackage(std::move(bytes)));
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source =
      zip_source_buffer_create(package->m_bytes.data(), package->m_bytes.size(), 0, &zipError);
  if (source != nullptr) {
    package->m_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    // When opening fails, the source still belongs to the caller and is freed here. On success the
    // archive owns it, and zip_discard in the destructor releases both.
    if (package->m_archive == nullptr) zip_source_free(source);
  }
  if (package->m_archive == nullptr) {
    error = std::string("the zip archive cannot be read (") + zip_error_strerror(&zipError) +
            "): it is damaged or cut short; export the package again";
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  const zip_int64_t entries = zip_get_num_entries(package->m_archive, 0);
  // A negative count, which is libzip's error value, is refused as well. The early return drops
  // the unique_ptr, whose destructor discards the open archive.
  if (entries < 0 || static_cast<std::size_t>(entries) > kMaxEntries) {
    error = "the zip archive holds more than " + std::to_string(kMaxEntries) +
            " files, more than any question bank";
    return nullptr;
  }
  return package;
}

PackageFile ZipPackage::Read(const std::string& path) {
  const zip_int64_t index = zip_name_locate(m_archive, path.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) return {std::nullopt, "the package has no file " + path};
  zip_stat_t status;
  zip_stat_init(&status);
  // The entry is refused only when a successful stat actually reports an encryption method.
  // Otherwise opening is tried, and any failure shows up there.
  if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &status) == 0 &&
      (status.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && status.encryption_method != ZIP_EM_NONE) {
    return {std::nullopt,
            path + " is encrypted in the package: make the package without a password"};
  }
  zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    return {std::nullopt, path + " cannot be unpacked (" +
                              std::string(zip_error_strerror(zip_get_error(m_archive))) + ")"};
  }
  std::string bytes;
  // Reading 64 KiB at a time means each limit is checked after at most one chunk past it.
  char buffer[64 * 1024];
  std::string error;
  // The sizes an archive states can lie; what counts is what unpacking gives.
  while (true) {
    const zip_int64_t read = zip_fread(file, buffer, sizeof buffer);
    if (read < 0) {
      error = path + " is damaged in the package (" +
              std::string(zip_error_strerror(zip_file_get_error(file))) + ")";
      break;
    }
    if (read == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(read));
    // Chunks count toward the total even when this entry is then refused, so a refused entry still
    // uses up part of the package's allowance.
    m_totalRead += static_cast<std::size_t>(read);
    if (bytes.size() > kMaxEntrySize) {
      error = path + " unpacks to more than 32 MiB, more than any item or picture needs";
      break;
    }
    if (m_totalRead > kMaxTotalSize) {
      error =
          "the package unpacks to more than 128 MiB: leave out what its questions do not show "
          "(videos, large pictures)";
      break;
    }
  }
  // Reached on every way out of the loop, so the file is closed whether or not an error occurred.
  zip_fclose(file);
  if (!error.empty()) return {std::nullopt, error};
  return {std::move(bytes), {}};
}

}  // namespace orvane
