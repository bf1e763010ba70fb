#include "server/app/PrivateFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane::server {

PrivateFileWriter::~PrivateFileWriter() {
  if (m_file >= 0) close(m_file);
}

std::string PrivateFileWriter::Create(const std::string& path) {
  m_path = path;
  // O_EXCL refuses an existing file and a symbolic link alike, in the same step that creates.
  m_file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (m_file < 0) return "Cannot create " + path + ": " + std::strerror(errno);
  return "";
}

std::string PrivateFileWriter::Append(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(m_file, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return "Cannot write " + m_path + ": " + std::strerror(errno);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  // What was written is kept before anything that relies on it (an account with that
  // password) is made.
  if (fdatasync(m_file) != 0) return "Cannot write " + m_path + ": " + std::strerror(errno);
  return "";
}

std::string PrivateFileWriter::Close() {
  const int file = m_file;
  m_file = -1;
  if (close(file) != 0) return "Cannot write " + m_path + ": " + std::strerror(errno);
  return "";
}

}  // namespace orvane::server
