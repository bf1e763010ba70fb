#pragma once

namespace orvane {

class ScriptFunctions;

/// Adds the dialog functions scripts can call.
void AddDialogFunctions(ScriptFunctions& functions);

}  // namespace orvane
