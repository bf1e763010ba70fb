/*
 * Maps the server's log levels onto spdlog levels and sends lines to spdlog's default logger.
 */
#include "server/util/Log.h"

#include <spdlog/spdlog.h>

namespace orvane::server {
namespace {

spdlog::level::level_enum LibraryLevel(Log::Level level) {
  switch (level) {
    case Log::Level::kDebug:
      return spdlog::level::debug;
    case Log::Level::kInfo:
      return spdlog::level::info;
    case Log::Level::kWarn:
      return spdlog::level::warn;
    case Log::Level::kError:
      // kError, and any value outside the enumeration, falls through to spdlog's err level.
      break;
  }
  return spdlog::level::err;
}

}  // namespace

void Log::SetLevel(const std::string& name) {
  spdlog::default_logger_raw()->set_level(spdlog::level::from_str(name));
}

void Log::Write(Level level, fmt::string_view format, fmt::format_args args) {
  spdlog::logger* logger = spdlog::default_logger_raw();
  const spdlog::level::level_enum libraryLevel = LibraryLevel(level);
  // Checking the level first means a dropped line never pays for vformat.
  if (!logger->should_log(libraryLevel)) return;
  logger->log(libraryLevel, fmt::vformat(format, args));
}

}  // namespace orvane::server
