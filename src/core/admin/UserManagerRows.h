#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/admin/FeedRows.h"
#include "core/admin/UserManagerRecord.h"

namespace orvane {

/// One row of the user manager's list, as its cells show it, in the order of its columns: the
/// user name (the row's key, in a hidden column), the display name, the score count, "Yes" or
/// "No" for a connected user, his test, his question number and his last action.
struct UserManagerRow {
  static constexpr std::size_t kColumns = 7;
  /// The column the list is sorted by after every report: "Active?", so the users who are not
  /// connected come first.
  static constexpr int kActiveColumn = 3;

  std::array<std::string, kColumns> cells;

  const std::string& Name() const { return cells[0]; }
  const std::string& Scores() const { return cells[2]; }
  bool operator==(const UserManagerRow&) const = default;
};

/// The name the list shows for a user: his user name alone when he has no alias, else the alias
/// and the user name in brackets ("Ann Lee (alee)").
std::string UserDisplayName(std::string_view name, std::string_view alias);

/// The row a feed record shows. A record with fewer fields shows as far as it goes; the missing
/// cells are empty and "Active?" reads "No".
UserManagerRow ShowUserManagerRecord(const UserManagerRecord& record);

using UserManagerRows = FeedRows<UserManagerRow>;

/// What the user manager offers for the selected user. The built-in accounts are protected:
/// "Admin" and the guest accounts (names beginning with "Guest") can be neither edited nor
/// deleted, "Default" can be edited but not deleted. Names compare exactly, letter case
/// counting. "&Gradebook" needs a score count above 0.
struct UserMenuStates {
  bool editUser = false;
  bool deleteUser = false;
  bool gradebook = false;

  bool operator==(const UserMenuStates&) const = default;
};
UserMenuStates UserMenuStatesFor(std::string_view name, std::string_view scores);

}  // namespace orvane
