#pragma once

#include "core/util/KeyedCollection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

/// The test's script variables: value, type and name under the name, in definition order. Keys
/// are looked up without regard to letter case; redefinition and substitution compare names
/// exactly.
class VariableStore {
 public:
  struct Variable {
    std::string name;
    std::int64_t type = 0;
    std::string value;
  };

  void Clear() { m_variables.Clear(); }

  /// Defines a variable at the end of the definition order, replacing one of exactly that name.
  /// Throws a ScriptError for an empty name or one that differs from a defined one only in
  /// letter case.
  void DefineVariable(std::int64_t type, std::string_view name, std::string value);
  /// Replaces a defined variable's value; it keeps its place. Throws a ScriptError for a name
  /// that was never defined.
  void SetVariableValue(std::string_view name, std::string value);
  /// The value of a variable, or null.
  const std::string* Value(std::string_view name) const;

  /// Replaces each "%" + name + "%" by that variable's value, variable by variable in definition
  /// order, names matching exactly. Throws a ScriptError when the text would grow too long.
  std::string SubstituteVariables(std::string text) const;

  std::size_t Count() const { return m_variables.Count(); }
  auto begin() const { return m_variables.begin(); }
  auto end() const { return m_variables.end(); }

 private:
  KeyedCollection<Variable> m_variables;
};

}  // namespace orvane
