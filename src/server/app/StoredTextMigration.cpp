#include "server/app/StoredTextMigration.h"

#include <algorithm>

#include "core/util/Cp1252.h"
#include "core/util/UnicodeText.h"

namespace orvane::server {
namespace {

// The Windows-1252 form of a text the earlier command line stored as UTF-8; nothing when it
// is not such a text.
std::optional<std::string> StoredAsUtf8(const std::string& text) {
  const bool accented = std::any_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!accented || !IsUtf8(text)) return std::nullopt;
  Cp1252Conversion conversion = ConvertUtf8ToCp1252(text);
  if (!conversion.refusal.empty()) return std::nullopt;
  return std::move(conversion.text);
}

}  // namespace

std::vector<std::string> ConvertStoredUtf8(Store& store) {
  std::vector<std::string> changes;
  for (const UserRecord& user : store.Users()) {
    const auto name = StoredAsUtf8(user.name);
    const auto alias = StoredAsUtf8(user.alias);
    if (!name && !alias) continue;
    // The text is shown as it was typed, which is what the stored bytes are.
    const std::string shown = "user '" + user.name + "'";
    UserRecord converted{name.value_or(user.name), alias.value_or(user.alias), user.group, ""};
    switch (store.UpdateUser(user.name, converted)) {
      case StoreStatus::Ok:
        changes.push_back("converted " + shown + (alias ? " and his alias" : "") +
                          " from UTF-8 to the client's character set");
        break;
      case StoreStatus::AlreadyExists:
        changes.push_back("could not convert " + shown + ": '" + Cp1252ToUtf8(converted.name) +
                          "' exists already; remove one of them");
        break;
      case StoreStatus::NotFound:
        break;
    }
  }
  return changes;
}

}  // namespace orvane::server
