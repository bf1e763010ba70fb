#pragma once

#include <string>
#include <string_view>

namespace orvane::server {

/// A new file that only its owner may read and write (mode 0600), for passwords and scores,
/// written a piece at a time. An existing file (or a link) is never replaced.
class PrivateFileWriter {
 public:
  PrivateFileWriter() = default;
  ~PrivateFileWriter();
  PrivateFileWriter(const PrivateFileWriter&) = delete;
  PrivateFileWriter& operator=(const PrivateFileWriter&) = delete;

  /// Creates the file; an empty text when done, else what went wrong with the reason.
  std::string Create(const std::string& path);
  /// Appends `text`, on disk once this returns; an empty text when done, else the reason.
  std::string Append(std::string_view text);
  /// Closes the file; an empty text when done, else the reason.
  std::string Close();

 private:
  std::string m_path;
  int m_file = -1;
};

}  // namespace orvane::server
