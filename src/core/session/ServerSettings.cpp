/*
 * Reads and writes the server's "Init->Echo" settings list and checks its identity sign-in switch.
 */
#include "core/session/ServerSettings.h"

#include "core/util/TextUtil.h"

namespace orvane {

ServerSettings ParseServerSettings(std::string_view parameter) {
  ServerSettings settings;
  for (const std::string& entry : Split(parameter, "||")) {
    const std::size_t equals = entry.find('=');
    // Skipping "=value" entries keeps empty keys out; "a=b=c" stores key "a" with value "b=c".
    if (equals == std::string::npos || equals == 0) continue;
    settings.Add(std::string_view(entry).substr(0, equals), entry.substr(equals + 1));
  }
  return settings;
}

std::string WriteServerSettings(const ServerSettings& settings) {
  std::string parameter;
  for (const auto& entry : settings) {
    if (!parameter.empty()) parameter += "||";
    parameter += entry.key + "=" + entry.value;
  }
  return parameter;
}

bool IdentitySignInRequested(const ServerSettings& settings) {
  const std::string* value = settings.Item(kUseNtAuthSetting);
  // Only the exact text "True" counts; "true" or a missing key means off.
  return value != nullptr && *value == "True";
}

}  // namespace orvane
