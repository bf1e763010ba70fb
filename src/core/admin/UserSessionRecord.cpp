/*
 * Converts a polled session line between its six "||"-joined fields and UserSessionRecord, writing
 * them back in the order they are read.
 */
#include "core/admin/UserSessionRecord.h"

#include <vector>

#include "core/util/FieldRecord.h"

namespace orvane {

UserSessionRecord ReadUserSessionRecord(std::string_view text) {
  // Fields 0 to 5 are indexed directly, which relies on ReadFields returning at least six.
  std::vector<std::string> fields = ReadFields(text, "||", 6);
  return UserSessionRecord{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                           std::move(fields[3]), std::move(fields[4]), std::move(fields[5])};
}

std::string WriteUserSessionRecord(const UserSessionRecord& record) {
  return WriteFields({record.address, record.computerName, record.statement, record.selectedOption,
                      record.isCorrect, record.weight},
                     "||");
}

}  // namespace orvane
