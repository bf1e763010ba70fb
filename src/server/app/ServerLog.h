#pragma once

#include <string>

#include <unistd.h>

namespace orvane::server {

/// The log of a serving process, as the default spdlog logger while this object lives. Lines
/// are formatted and written on a thread of their own, so the io thread never waits for the
/// terminal, a pipe or the journal. Into a terminal each line goes out as it comes, in colour;
/// elsewhere lines are buffered, and written when a warning or an error comes, every second,
/// on Flush and when this object goes, so a busy server makes one write of many lines.
///
/// Everything inside the server is Windows-1252, the names in the log lines too; each line is
/// written as UTF-8.
class ServerLog {
 public:
  explicit ServerLog(const std::string& level, int fd = STDERR_FILENO);
  /// Appends to the file at `path` (created owner-only) instead; throws std::runtime_error
  /// saying why when it cannot be opened for writing.
  ServerLog(const std::string& level, const std::string& path);
  /// Writes every line logged before, then logs synchronously to standard error again.
  ~ServerLog();
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;

  /// Writes what is buffered once the lines before it are formatted: for a line that someone
  /// waits for, such as the one saying the server is up.
  static void Flush();

  /// Opens the log file again under its name, as after a rotation moved it; an empty text when
  /// done or when the log is not a file, else why not (the old file is kept then).
  static std::string Reopen();
};

}  // namespace orvane::server
