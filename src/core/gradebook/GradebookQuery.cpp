/*
 * Converts gradebook search dates and the search parameter to and from text. ReadSearchDate splits
 * the date, reads each number with ReadDigits and passes the result to Checked, which enforces
 * month lengths and leap years. WriteGradebookQuery puts a "|" after each of the four fields, and
 * ReadGradebookQuery relies on that closing "|" to know where the test ends.
 */
#include "core/gradebook/GradebookQuery.h"

#include <charconv>
#include <vector>

#include "core/util/TextUtil.h"

namespace orvane {
namespace {

std::optional<int> ReadDigits(std::string_view text) {
  // No more than four characters are accepted, which is enough for a four-digit year and keeps the
  // value well inside int.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters that are not digits reject the part, so "12a" fails.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> Checked(int year, int month, int day) {
  // The month is checked before DaysInMonth runs, because DaysInMonth indexes kDays by month.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return CalendarDate{year, month, day};
}

}  // namespace

std::string WriteSearchDate(CalendarDate date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
         std::to_string(date.year);
}

std::optional<CalendarDate> ReadSearchDate(std::string_view text) {
  // Any slash selects the month/day/year form, and otherwise the text is split at "-".
  const bool slashes = text.find('/') != std::string_view::npos;
  const std::vector<std::string> parts = Split(text, slashes ? "/" : "-");
  if (parts.size() != 3) return std::nullopt;
  std::optional<int> numbers[3];
  for (int index = 0; index < 3; ++index) numbers[index] = ReadDigits(parts[index]);
  if (!numbers[0] || !numbers[1] || !numbers[2]) return std::nullopt;
  if (!slashes) {
    // The year-month-day form needs a four-character year.
    if (parts[0].size() != 4) return std::nullopt;
    return Checked(*numbers[0], *numbers[1], *numbers[2]);
  }
  int year = *numbers[2];
  // Years of one or two digits are widened: "3/4/29" gives 2029 and "3/4/30" gives 1930. A
  // three-digit year is rejected.
  if (parts[2].size() <= 2)
    year += year >= 30 ? 1900 : 2000;
  else if (parts[2].size() != 4)
    return std::nullopt;
  return Checked(year, *numbers[0], *numbers[1]);
}

std::string WriteGradebookQuery(const GradebookQuery& query) {
  return query.startDate + "|" + query.endDate + "|" + query.userName + "|" + query.test + "|";
}

std::optional<GradebookQuery> ReadGradebookQuery(std::string_view parameter) {
  // The test, last, may itself hold "|"; the first three fields cannot.
  if (parameter.empty() || parameter.back() != '|') return std::nullopt;
  // Only the first three fields are cut at "|"; everything after them is the test, so "a|b|c|x|y|"
  // gives the test "x|y".
  parameter.remove_suffix(1);
  std::string_view fields[3];
  for (std::string_view& field : fields) {
    const std::size_t end = parameter.find('|');
    if (end == std::string_view::npos) return std::nullopt;
    field = parameter.substr(0, end);
    parameter.remove_prefix(end + 1);
  }
  return GradebookQuery{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                        std::string(parameter)};
}

}  // namespace orvane
