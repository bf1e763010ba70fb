/*
 * Builds a single name-to-handler table on first use, filled by the four groups in turn, so a
 * later group's Add replaces an earlier handler of the same name.
 */
#include "core/script/ScriptFunctions.h"

#include "core/script/ActionFunctions.h"
#include "core/script/ConditionFunctions.h"
#include "core/script/DialogFunctions.h"
#include "core/script/ValueFunctions.h"

namespace orvane {

const ScriptFunctions& ScriptFunctions::All() {
  static const ScriptFunctions functions = [] {
    ScriptFunctions all;
    AddValueFunctions(all);
    AddConditionFunctions(all);
    AddActionFunctions(all);
    AddDialogFunctions(all);
    return all;
  }();
  return functions;
}

ScriptFunctions::Handler ScriptFunctions::Find(const std::string& name) const {
  const auto found = m_handlers.find(name);
  // An unknown name gives null rather than throwing.
  return found == m_handlers.end() ? nullptr : found->second;
}

}  // namespace orvane
