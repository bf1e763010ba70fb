#include "server/app/FileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane::server {

std::string WriteNewPrivateFile(const std::string& path, std::string_view contents) {
  // O_EXCL refuses an existing file and a symbolic link alike, in the same step that creates.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (file < 0) return "Cannot create " + path + ": " + std::strerror(errno);
  while (!contents.empty()) {
    const ssize_t written = write(file, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const std::string reason = std::strerror(errno);
      close(file);
      unlink(path.c_str());
      return "Cannot write " + path + ": " + reason;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(file) != 0) {
    const std::string reason = std::strerror(errno);
    unlink(path.c_str());
    return "Cannot write " + path + ": " + reason;
  }
  return "";
}

}  // namespace orvane::server
