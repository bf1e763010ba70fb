/*
 * Converts one user manager feed line between its seven "||"-joined fields and UserManagerRecord,
 * with the third field as the connected flag.
 */
#include "core/admin/UserManagerRecord.h"

#include <vector>

#include "core/util/FieldRecord.h"
#include "core/util/TextValues.h"

namespace orvane {

UserManagerRecord ReadUserManagerRecord(std::string_view text) {
  std::vector<std::string> fields = ReadFields(text, "||", 7);
  // An empty or unreadable active field becomes false rather than failing the read.
  return UserManagerRecord{
      std::move(fields[0]), std::move(fields[1]), ReadTruth(fields[2]).value_or(false),
      std::move(fields[3]), std::move(fields[4]), std::move(fields[5]),
      std::move(fields[6])};
}

std::string WriteUserManagerRecord(const UserManagerRecord& record) {
  return WriteFields({record.name, record.scores, TruthText(record.active), record.test,
                      record.question, record.lastAction, record.alias},
                     "||");
}

}  // namespace orvane
