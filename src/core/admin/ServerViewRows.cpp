/*
 * Makes a server-view row by moving the progress record's six fields, in column order, into its
 * cells.
 */
#include "core/admin/ServerViewRows.h"

#include <utility>

namespace orvane {

ServerViewRow ShowTestProgressRecord(TestProgressRecord record) {
  return ServerViewRow{{std::move(record.userName), std::move(record.questionNumber),
                        std::move(record.statement), std::move(record.selectedOption),
                        std::move(record.isCorrect), std::move(record.weight)}};
}

}  // namespace orvane
