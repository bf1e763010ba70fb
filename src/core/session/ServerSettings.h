#pragma once

#include <string>
#include <string_view>

#include "core/util/KeyedCollection.h"

namespace orvane {

/// The server's settings as "Init->Echo" carries them, by key (letter case ignored).
using ServerSettings = KeyedCollection<std::string>;

/// Reads the "Init->Echo" parameter: entries joined by "||", each a key, "=" and a value (the
/// text after the first "="). Entries without "=" or with an empty key are skipped, and a key
/// given twice keeps its first value.
ServerSettings ParseServerSettings(std::string_view parameter);

/// Whether the settings switch identity sign-in on: "UseNTAuth" is exactly "True".
bool IdentitySignInRequested(const ServerSettings& settings);

}  // namespace orvane
