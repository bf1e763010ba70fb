/*
 * Turns the kind of a feed report into the action it asks of a list, and compares two cells for
 * sorting a feed list.
 */
#include "core/admin/FeedRows.h"

#include <optional>

#include "core/transport/Commands.h"
#include "core/util/TextValues.h"

namespace orvane {

FeedKind ReadFeedKind(std::string_view kind) {
  if (kind == kFeedUserAddKind || kind == kFeedUserUpdateKind) return FeedKind::Put;
  if (kind == kFeedUserRemoveKind) return FeedKind::Remove;
  return FeedKind::Ignored;
}

int CompareFeedCells(std::string_view left, std::string_view right) {
  const std::optional<double> leftNumber = ReadNumber(left);
  const std::optional<double> rightNumber = ReadNumber(right);
  // Cells compare as numbers only when both read as numbers. For "9" against "abc", the text order
  // decides.
  if (leftNumber && rightNumber) {
    if (*leftNumber != *rightNumber) return *leftNumber < *rightNumber ? -1 : 1;
    return 0;
  }
  const int order = left.compare(right);
  // The result is reduced to -1, 0 or 1.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace orvane
