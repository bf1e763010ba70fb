#pragma once

#include <array>
#include <string>

#include "core/admin/FeedRows.h"
#include "core/admin/TestProgressRecord.h"

namespace orvane {

/// One row of the server view, its cells in the order of the columns "User", "Q#", "Question",
/// "Selected Option", "Is Correct" and "Weight", each field as received. The user name is the
/// row's key.
struct ServerViewRow {
  static constexpr std::size_t kColumns = 6;

  std::array<std::string, kColumns> cells;

  const std::string& Name() const { return cells[0]; }
  bool operator==(const ServerViewRow&) const = default;
};

/// The row a progress record shows; a record with fewer fields shows as far as it goes.
ServerViewRow ShowTestProgressRecord(TestProgressRecord record);

/// The rows of the server view, in the order the test takers were first reported.
using ServerViewRows = FeedRows<ServerViewRow>;

}  // namespace orvane
