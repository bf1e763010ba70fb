#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>

namespace orvane::server {

/// The server's log, as every unit writes to it: a line at a level, formatted as fmt formats it.
/// Only the line's text is formatted here; the logging library, whose formatting templates cost
/// seconds to compile in each unit that logs, is reached through Log.cpp alone.
class Log {
 public:
  enum class Level { kDebug, kInfo, kWarn, kError };

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kDebug, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kInfo, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kWarn, format, fmt::make_format_args(args...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::kError, format, fmt::make_format_args(args...));
  }

  /// Writes only lines at the named level ("debug", "info", "warn", "error", "off") and above.
  static void SetLevel(const std::string& name);

 private:
  // A line below the log's level is not formatted at all.
  static void Write(Level level, fmt::string_view format, fmt::format_args args);
};

}  // namespace orvane::server
