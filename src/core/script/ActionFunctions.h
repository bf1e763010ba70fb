#pragma once

namespace orvane {

class ScriptFunctions;

/// Adds the action functions scripts can call.
void AddActionFunctions(ScriptFunctions& functions);

}  // namespace orvane
