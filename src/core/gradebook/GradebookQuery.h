#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// A day of the calendar, as the search's date pickers hold it.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  auto operator<=>(const CalendarDate&) const = default;
};

/// The date as the client writes it into a search: month/day/year without leading zeros,
/// the year in four digits ("1/1/1900"), whatever the workstation's own date format, so the
/// server reads it without guessing which number is the month.
std::string WriteSearchDate(CalendarDate date);
/// Reads month/day/year (a two-digit year is taken as 19xx from 30 up, 20xx below) and, for
/// other writers, year-month-day; none for anything else or a day the calendar does not have.
std::optional<CalendarDate> ReadSearchDate(std::string_view text);

/// A gradebook search: the date range (inclusive, as written by WriteSearchDate), the user and
/// the test, each possibly empty. On the wire: the four fields each followed by "|".
struct GradebookQuery {
  std::string startDate;
  std::string endDate;
  std::string userName;
  std::string test;

  bool operator==(const GradebookQuery&) const = default;
};

std::string WriteGradebookQuery(const GradebookQuery& query);
/// None when the parameter does not hold four "|"-terminated fields.
std::optional<GradebookQuery> ReadGradebookQuery(std::string_view parameter);

}  // namespace orvane
