#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/chat/HelpDeskRecord.h"

namespace orvane {

/// One row of the help-desk manager's list, as its cells show it.
struct HelpDeskRow {
  std::string userId;     ///< the user name, the row's key
  std::string user;       ///< the display name
  std::string que;        ///< the queue he waits in
  std::string timeInQue;  ///< whole seconds waited, as text; empty until a report gives them

  bool operator==(const HelpDeskRow&) const = default;
};

/// The name the list shows for a waiting user: his user name alone when he has no alias, else
/// the alias and the user name in brackets ("Ann Lee (alee)").
std::string HelpDeskDisplayName(const HelpDeskRecord& record);

/// The rows of the help-desk manager: only what the queue feed has reported since the window
/// opened, one row per user, with the waiting times counted on locally between reports.
class HelpDeskQueue {
 public:
  /// Interval of the local count of the waiting times.
  static constexpr int kUpdateSeconds = 6;

  /// An "AddUser" report: adds the user's row or updates the one he has, then sorts the rows by
  /// waiting time, shortest first. A waiting time that cannot be read leaves the cell as it
  /// was. A record without a user name is dropped.
  void AddViewUser(const HelpDeskRecord& record);
  /// A "RemoveUser" report: the user's row goes; nothing happens when he has none.
  void RemoveViewUser(const HelpDeskRecord& record);
  /// The tick of the local count: every waiting time grows by kUpdateSeconds. A cell that is
  /// not a number stays as it is; the order is kept.
  void UpdateQue();

  const std::vector<HelpDeskRow>& Rows() const { return m_rows; }
  /// The row of this user, or nullptr.
  const HelpDeskRow* Row(std::string_view userId) const;

 private:
  std::vector<HelpDeskRow> m_rows;
};

}  // namespace orvane
