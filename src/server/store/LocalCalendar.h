#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

/// The moment as the server's local clock reads it, "2026-12-16 09:30:00".
std::string LocalDateTimeText(std::time_t moment);

/// The first moment of the server's local day written "YYYY-MM-DD", or of the day `daysLater`
/// after it; none when the text is not a day of the calendar.
std::optional<std::time_t> StartOfLocalDay(std::string_view day, int daysLater = 0);

}  // namespace orvane::server
