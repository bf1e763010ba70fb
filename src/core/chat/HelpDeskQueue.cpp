/*
 * Keeps the help-desk manager's rows in a vector keyed by user name. AddViewUser and
 * RemoveViewUser apply the queue feed's reports, and AddViewUser re-sorts by waiting time after
 * each add or update. Between reports, UpdateQue adds kUpdateSeconds to every readable time in
 * place without re-sorting.
 */
#include "core/chat/HelpDeskQueue.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/util/TextValues.h"

namespace orvane {
namespace {

/// The order of the rows: the waiting time as a number, so that 13 seconds come before 125;
/// a time that is not a number sorts after every number.
double SortKey(const HelpDeskRow& row) {
  // A new row's empty time cell is not a number, so it sorts after every row whose time is known.
  const std::optional<double> seconds = ReadNumber(row.timeInQue);
  return seconds ? *seconds : std::numeric_limits<double>::infinity();
}

}  // namespace

std::string HelpDeskDisplayName(const HelpDeskRecord& record) {
  if (record.alias.empty()) return record.userName;
  return record.alias + " (" + record.userName + ")";
}

const HelpDeskRow* HelpDeskQueue::Row(std::string_view userId) const {
  auto found = std::find_if(m_rows.begin(), m_rows.end(),
                            [userId](const HelpDeskRow& row) { return row.userId == userId; });
  // The pointer refers into m_rows, so the next add, sort or removal can make it stale or point it
  // at another row.
  return found == m_rows.end() ? nullptr : &*found;
}

void HelpDeskQueue::AddViewUser(const HelpDeskRecord& record) {
  // The user name is the row's key, so a record without one could not be matched later.
  if (record.userName.empty()) return;
  auto row = std::find_if(m_rows.begin(), m_rows.end(), [&record](const HelpDeskRow& listed) {
    return listed.userId == record.userName;
  });
  if (row == m_rows.end()) {
    m_rows.push_back(HelpDeskRow{record.userName, "", "", ""});
    // The push_back may have moved the vector's storage, so the end iterator found earlier is no
    // longer valid and the row is taken again from the new end.
    row = std::prev(m_rows.end());
  }
  row->user = HelpDeskDisplayName(record);
  row->que = record.queue;
  // A report without readable seconds keeps the time already counted, even the empty one of a new
  // row.
  if (record.waitedSeconds) row->timeInQue = std::to_string(*record.waitedSeconds);
  // The sort is stable, so rows with equal times, or with no number at all, keep the order they
  // had.
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const HelpDeskRow& a, const HelpDeskRow& b) {
    return SortKey(a) < SortKey(b);
  });
}

void HelpDeskQueue::RemoveViewUser(const HelpDeskRecord& record) {
  std::erase_if(m_rows,
                [&record](const HelpDeskRow& row) { return row.userId == record.userName; });
}

void HelpDeskQueue::UpdateQue() {
  for (HelpDeskRow& row : m_rows) {
    const std::optional<std::int64_t> seconds = ReadIntegerPart(row.timeInQue);
    // A count that would overflow stays where it is.
    if (seconds && *seconds <= std::numeric_limits<std::int64_t>::max() - kUpdateSeconds) {
      // For example, "12" becomes "18".
      row.timeInQue = std::to_string(*seconds + kUpdateSeconds);
    }
  }
}

}  // namespace orvane
