#pragma once

namespace orvane {

class ScriptFunctions;

/// Adds the condition functions scripts can call.
void AddConditionFunctions(ScriptFunctions& functions);

}  // namespace orvane
