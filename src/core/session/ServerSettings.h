#pragma once

#include <string>
#include <string_view>

#include "core/util/KeyedCollection.h"

namespace orvane {

/// The server's settings as "Init->Echo" carries them, by key (letter case ignored).
using ServerSettings = KeyedCollection<std::string>;

/// The keys our server sends: whether identity sign-in is offered, whether registration is
/// open (both "True" or "False"), its version, and whether it reads escaped parameters.
inline constexpr const char* kUseNtAuthSetting = "UseNTAuth";
inline constexpr const char* kRegistrationSetting = "Registration";
inline constexpr const char* kServerVersionSetting = "ServerVersion";
/// "True": the server reads parameters in the escaped form and understands
/// kParameterEscapesCommand.
inline constexpr const char* kParameterEscapesSetting = "ParameterEscapes";

/// Reads the "Init->Echo" parameter: entries joined by "||", each a key, "=" and a value (the
/// text after the first "="). Entries without "=" or with an empty key are skipped, and a key
/// given twice keeps its first value.
ServerSettings ParseServerSettings(std::string_view parameter);

/// Writes the "Init->Echo" parameter ParseServerSettings reads: each entry as key, "=" and
/// value, in the order they were added, joined by "||".
std::string WriteServerSettings(const ServerSettings& settings);

/// Whether the settings switch identity sign-in on: "UseNTAuth" is exactly "True".
bool IdentitySignInRequested(const ServerSettings& settings);

}  // namespace orvane
