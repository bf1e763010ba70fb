/*
 * Stores script variables under case-insensitive keys in definition order, and replaces "%name%"
 * markers in text with their values.
 */
#include "core/script/VariableStore.h"

#include "core/script/ScriptError.h"
#include "core/script/ScriptText.h"

namespace orvane {

void VariableStore::DefineVariable(std::int64_t type, std::string_view name, std::string value) {
  // An empty name would turn every "%%" of a script into its value.
  if (name.empty()) throw ScriptError("A variable needs a name");
  const Variable* existing = m_variables.Item(name);
  // Only an exact-name match is removed, so redefining "Score" moves it to the end. Defining
  // "score" beside it leaves "Score" in place, and the Add below fails.
  if (existing != nullptr && existing->name == name) m_variables.Remove(name);
  if (!m_variables.Add(name, Variable{std::string(name), type, std::move(value)})) {
    throw ScriptError("The variable \"" + std::string(name) +
                      "\" differs from a defined one only in letter case");
  }
}

void VariableStore::SetVariableValue(std::string_view name, std::string value) {
  Variable* variable = m_variables.Item(name);
  if (variable == nullptr) throw ScriptError("No variable is named \"" + std::string(name) + "\"");
  variable->value = std::move(value);
}

const std::string* VariableStore::Value(std::string_view name) const {
  const Variable* variable = m_variables.Item(name);
  return variable == nullptr ? nullptr : &variable->value;
}

std::string VariableStore::SubstituteVariables(std::string text) const {
  for (const auto& entry : m_variables) {
    // Stops once no "%" is left. A value holding "%b%" is itself replaced when b comes later in
    // definition order, but not when b came earlier.
    if (text.find('%') == std::string::npos) break;
    ReplaceAllBounded(text, "%" + entry.value.name + "%", entry.value.value);
  }
  return text;
}

}  // namespace orvane
