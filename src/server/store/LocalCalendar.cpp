#include "server/store/LocalCalendar.h"

#include <charconv>

namespace orvane::server {
namespace {

// The number written in `text`, which must be digits only.
std::optional<int> Digits(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string LocalDateTimeText(std::time_t moment) {
  std::tm parts{};
  localtime_r(&moment, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::optional<std::time_t> StartOfLocalDay(std::string_view day, int daysLater) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  const auto year = Digits(day.substr(0, 4));
  const auto month = Digits(day.substr(5, 2));
  const auto dayOfMonth = Digits(day.substr(8, 2));
  if (!year || !month || !dayOfMonth) return std::nullopt;

  std::tm parts{};
  parts.tm_year = *year - 1900;
  parts.tm_mon = *month - 1;
  parts.tm_mday = *dayOfMonth;
  // Noon exists on every day, whatever the clocks do at night, so the day is checked there: a
  // day the calendar lacks (February 30th) comes back as another one.
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  if (std::mktime(&parts) == -1 || parts.tm_year != *year - 1900 || parts.tm_mon != *month - 1 ||
      parts.tm_mday != *dayOfMonth) {
    return std::nullopt;
  }
  parts.tm_mday += daysLater;
  parts.tm_hour = 0;
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

}  // namespace orvane::server
