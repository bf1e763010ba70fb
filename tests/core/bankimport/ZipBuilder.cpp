/*
 * Builds a zip in memory with libzip. An empty buffer source is opened as a new archive, and each
 * entry is added from its bytes and set to deflate. Closing the archive writes it into that
 * source, which is then read out whole into the returned string. Any failure while building throws
 * runtime_error with libzip's message.
 */
#include "ZipBuilder.h"

#include <zip.h>

#include <stdexcept>

namespace orvane::testing {

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* archiveBytes = zip_source_buffer_create(nullptr, 0, 0, &error);
  // The source outlives the archive, which frees it on close otherwise.
  zip_source_keep(archiveBytes);
  zip_t* archive = zip_open_from_source(archiveBytes, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error(zip_error_strerror(&error));
  for (const auto& [name, bytes] : entries) {
    // libzip does not free this buffer, and it reads the buffer only when zip_close writes the
    // archive, so the bytes must outlive the loop; the caller's vector keeps them.
    zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (entry == nullptr || zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8) < 0) {
      throw std::runtime_error(zip_strerror(archive));
    }
    // The entry just added has the last index. Level 1 is deflate's fastest setting.
    zip_set_file_compression(archive, zip_get_num_entries(archive, 0) - 1, ZIP_CM_DEFLATE, 1);
  }
  if (zip_close(archive) < 0) throw std::runtime_error(zip_strerror(archive));

  zip_stat_t status;
  // After the close the source holds the finished archive; its stat gives the size to read.
  zip_source_open(archiveBytes);
  zip_source_stat(archiveBytes, &status);
  std::string zipped(status.size, '\0');
  zip_source_read(archiveBytes, zipped.data(), zipped.size());
  zip_source_close(archiveBytes);
  zip_source_free(archiveBytes);
  zip_error_fini(&error);
  return zipped;
}

}  // namespace orvane::testing
