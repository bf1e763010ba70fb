/*
 * Reads and writes the comma-joined account records that the user editor and the registration form
 * exchange. The plain user record goes through ReadFields and WriteFields. The saved-user and
 * registration records share one private reader and writer, which find the password between the
 * first comma and the last two, so a password may hold commas. Group lists are split and joined on
 * commas.
 */
#include "core/admin/UserAccountRecords.h"

#include <array>

#include "core/util/FieldRecord.h"
#include "core/util/TextUtil.h"

namespace orvane {
namespace {

// The first field, the middle (which may hold commas) and the last two.
std::optional<std::array<std::string, 4>> ReadPasswordRecord(std::string_view text) {
  // Example: "ann,p,w,staff,Ann" has first at 3, last at 13 and beforeLast at 7, so the middle is
  // substr(4, 3), which is "p,w".
  const std::size_t first = text.find(',');
  const std::size_t last = text.rfind(',');
  // One comma or none fails here, and two commas fail at the next check: "a,b,c" gives beforeLast
  // equal to first. Because last is past first, last - 1 cannot wrap.
  if (first == std::string_view::npos || last == first) return std::nullopt;
  const std::size_t beforeLast = text.rfind(',', last - 1);
  if (beforeLast == first) return std::nullopt;
  return std::array<std::string, 4>{
      std::string(text.substr(0, first)),
      std::string(text.substr(first + 1, beforeLast - first - 1)),
      std::string(text.substr(beforeLast + 1, last - beforeLast - 1)),
      std::string(text.substr(last + 1)),
  };
}

// The password goes out as typed: its commas are found again by ReadPasswordRecord. The other
// fields must hold none (the editor refuses them), or the reader would misplace the password.
std::string WritePasswordRecord(const std::string& first, const std::string& password,
                                const std::string& third, const std::string& fourth) {
  return Join({first, password, third, fourth}, ",");
}

}  // namespace

UserDataRecord ReadUserDataRecord(std::string_view text) {
  std::vector<std::string> fields = ReadFields(text, ",", 5);
  return UserDataRecord{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                        std::move(fields[3]), std::move(fields[4])};
}

std::string WriteUserDataRecord(const UserDataRecord& record) {
  return WriteFields(
      {record.name, record.alias, record.group, record.password, record.authorization}, ",");
}

// None when the text has fewer than three commas; otherwise the four pieces fill name, password,
// group and alias in that order.
std::optional<SavedUserRecord> ReadSavedUserRecord(std::string_view text) {
  auto fields = ReadPasswordRecord(text);
  if (!fields) return std::nullopt;
  return SavedUserRecord{std::move((*fields)[0]), std::move((*fields)[1]), std::move((*fields)[2]),
                         std::move((*fields)[3])};
}

// Writes in the order ReadSavedUserRecord reads back; WriteRegistrationRecord swaps group and
// alias to match its own struct.
std::string WriteSavedUserRecord(const SavedUserRecord& record) {
  return WritePasswordRecord(record.name, record.password, record.group, record.alias);
}

std::optional<RegistrationRecord> ReadRegistrationRecord(std::string_view text) {
  auto fields = ReadPasswordRecord(text);
  if (!fields) return std::nullopt;
  return RegistrationRecord{std::move((*fields)[0]), std::move((*fields)[1]),
                            std::move((*fields)[2]), std::move((*fields)[3])};
}

std::string WriteRegistrationRecord(const RegistrationRecord& record) {
  return WritePasswordRecord(record.name, record.password, record.alias, record.group);
}

// An empty text is returned as no groups before Split sees it.
std::vector<std::string> ReadGroupList(std::string_view text) {
  if (text.empty()) return {};
  return Split(text, ",");
}

std::string WriteGroupList(const std::vector<std::string>& groups) {
  return Join(groups, ",");
}

}  // namespace orvane
