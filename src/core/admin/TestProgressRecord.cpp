/*
 * Converts a test taker's progress between its six "||"-joined fields and TestProgressRecord,
 * writing the fields back in the same order they are read.
 */
#include "core/admin/TestProgressRecord.h"

#include <vector>

#include "core/util/FieldRecord.h"

namespace orvane {

TestProgressRecord ReadTestProgressRecord(std::string_view text) {
  // Indexing fields 0 to 5 relies on ReadFields returning at least six entries.
  std::vector<std::string> fields = ReadFields(text, "||", 6);
  return TestProgressRecord{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                            std::move(fields[3]), std::move(fields[4]), std::move(fields[5])};
}

std::string WriteTestProgressRecord(const TestProgressRecord& record) {
  return WriteFields({record.userName, record.questionNumber, record.statement,
                      record.selectedOption, record.isCorrect, record.weight},
                     "||");
}

}  // namespace orvane
