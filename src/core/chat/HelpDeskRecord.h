#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// One user waiting in the help-desk queue, as the queue feed reports him.
struct HelpDeskRecord {
  std::string userName;
  std::string alias;  ///< may be empty
  std::string queue;  ///< the queue he waits in: the test he is taking
  /// Whole seconds he has waited so far; none when the field cannot be read.
  std::optional<std::int64_t> waitedSeconds;

  bool operator==(const HelpDeskRecord&) const = default;
};

/// Reads a queue record: user name, alias, queue and waiting seconds joined by "||". Missing
/// fields are empty; the seconds keep their whole part (12.9 waits 12) and are none when they
/// are not a number.
HelpDeskRecord ReadHelpDeskRecord(std::string_view text);

/// Writes the record ReadHelpDeskRecord reads (with WriteFields, so no field can shift the
/// others); seconds that are none are written empty.
std::string WriteHelpDeskRecord(const HelpDeskRecord& record);

}  // namespace orvane
