#pragma once

#include <stdexcept>
#include <string>

namespace orvane {

/// The one failure of the script engine: a script that cannot go on. Whoever started the script
/// catches it at its own level and carries on with the next step (the next action of a dispatch,
/// the next trigger, the next tick); nothing outside the engine ever sees it.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace orvane
