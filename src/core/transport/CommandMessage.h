#pragma once

#include <string>

namespace orvane {

/// One command message: the unit that is sent and received.
struct CommandMessage {
  std::string RequestCC;     ///< command code, such as "Status->LoginSuccess"; no line break
  std::string RequestParam;  ///< parameter, may be empty; no line break
  std::string RequestData;   ///< data, may be empty; any characters
  std::string pID;           ///< packet identifier; set on a completed message only

  bool operator==(const CommandMessage&) const = default;
};

}  // namespace orvane
