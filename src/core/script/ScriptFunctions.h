#pragma once

#include "core/script/ScriptArguments.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace orvane {

class ScriptEngine;

/// The functions scripts can call, by exact name (letter case counts).
class ScriptFunctions {
 public:
  /// Runs one function on its arguments; the wait report is set by "Wait".
  using Handler = std::string (*)(ScriptEngine& engine, const ScriptArguments& arguments,
                                  bool& waitReport);

  /// Every function of the engine: values, conditions, actions and dialogs.
  static const ScriptFunctions& All();

  void Add(std::string name, Handler handler) { m_handlers[std::move(name)] = handler; }
  /// The function of that name, or null.
  Handler Find(const std::string& name) const;

 private:
  std::unordered_map<std::string, Handler> m_handlers;
};

}  // namespace orvane
