#pragma once

#include "core/script/VariableStore.h"
#include "core/script/WorkBudget.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

/// Rewrites a script text until no call is left: first the "If(" and "And2(" constructs, which are
/// handed over whole so that only the chosen branch runs, then the innermost call again and again,
/// each replaced (with every identical call) by its result; finally the variable references.
/// Each pass over the text spends its length from the work budget of the running dispatch.
class ScriptEvaluator {
 public:
  /// Runs one call: the function name, its argument text as written, and the wait report.
  using FunctionCaller = std::function<std::string(
      const std::string& name, const std::string& argumentText, bool& waitReport)>;

  ScriptEvaluator(FunctionCaller caller, const VariableStore& variables, WorkBudget& budget)
      : m_caller(std::move(caller)), m_variables(variables), m_budget(budget) {}

  /// The rewritten text. Throws a ScriptError for a "(" without a ")" after it, a text that
  /// begins with "(", a construct whose closing ")" cannot be found, a text that grows beyond
  /// kMaxScriptTextLength, an evaluation that goes on beyond kMaxStepsPerRun calls and one that
  /// spends more than is left of the work budget.
  std::string EvaluateScript(std::string text, bool& waitReport) const;

 private:
  void ConstructPass(std::string& text, std::string_view construct, bool& waitReport) const;
  void CallLoop(std::string& text, bool& waitReport) const;

  FunctionCaller m_caller;
  const VariableStore& m_variables;
  WorkBudget& m_budget;
};

}  // namespace orvane
