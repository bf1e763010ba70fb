/*
 * Converts between a list of UniqIDs and the comma-joined question-order text, with no separator
 * before the first or after the last.
 */
#include "core/quiz/QuestionOrder.h"

#include "core/util/TextUtil.h"

namespace orvane {

std::string JoinQuestionOrder(const std::vector<std::string>& uniqIds) {
  std::string order;
  for (std::size_t i = 0; i < uniqIds.size(); ++i) {
    if (i > 0) order += ',';
    order += uniqIds[i];
  }
  return order;
}

std::vector<std::string> SplitQuestionOrder(std::string_view order) {
  // An empty text yields no IDs, so SetOrder given one empties the set.
  if (order.empty()) return {};
  return Split(order, ",");
}

}  // namespace orvane
