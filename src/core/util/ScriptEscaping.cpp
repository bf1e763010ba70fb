#include "core/util/ScriptEscaping.h"

#include <array>
#include <utility>

#include "core/util/TextUtil.h"

namespace orvane {
namespace {

// The escape table in the order escaping applies it; unescaping walks it backwards. "%" comes
// first and goes back last, so a "%" that was in the text can never be taken for a code.
// The codes are fixed names, not character codes: ")" is "%60" and "(" is "%61".
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kEscapes{{
    {"%", "%25"},
    {"=", "%3D"},
    {"&", "%26"},
    {")", "%60"},
    {"(", "%61"},
    {"[", "%62"},
    {"]", "%63"},
    {"|", "%64"},
    {":", "%65"},
    {";", "%66"},
    {"'", "%67"},
    {"<", "%68"},
    {">", "%69"},
    {",", "%70"},
    {"#", "%71"},
    {"\r\n", "%CR"},
}};

}  // namespace

std::string EscapeScriptText(std::string_view text) {
  std::string result(text);
  for (const auto& [character, code] : kEscapes) ReplaceAll(result, character, code);
  return result;
}

std::string UnescapeScriptText(std::string_view text) {
  std::string result(text);
  for (auto entry = kEscapes.rbegin(); entry != kEscapes.rend(); ++entry) {
    ReplaceAll(result, entry->second, entry->first);
  }
  return result;
}

}  // namespace orvane
