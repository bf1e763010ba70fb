#pragma once

namespace orvane {

class ScriptFunctions;

/// Adds the value functions scripts can call.
void AddValueFunctions(ScriptFunctions& functions);

}  // namespace orvane
