#include "core/chat/HelpDeskRecord.h"

#include <vector>

#include "core/util/FieldRecord.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

namespace orvane {

HelpDeskRecord ReadHelpDeskRecord(std::string_view text) {
  std::vector<std::string> fields = Split(text, "||");
  fields.resize(4);
  return HelpDeskRecord{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                        ReadIntegerPart(fields[3])};
}

std::string WriteHelpDeskRecord(const HelpDeskRecord& record) {
  const std::string seconds = record.waitedSeconds ? std::to_string(*record.waitedSeconds) : "";
  // An alias ending in "|" or holding "||" would otherwise shift the fields after it.
  return WriteFields({record.userName, record.alias, record.queue, seconds}, "||");
}

}  // namespace orvane
