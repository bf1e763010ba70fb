#pragma once

#include "core/script/VariableStore.h"

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

/// Rewrites a script text until no call is left: first the "If(" and "And2(" constructs, which are
/// handed over whole so that only the chosen branch runs, then the innermost call again and again,
/// each replaced (with every identical call) by its result; finally the variable references.
class ScriptEvaluator {
 public:
  /// Runs one call: the function name, its argument text as written, and the wait report.
  using FunctionCaller = std::function<std::string(
      const std::string& name, const std::string& argumentText, bool& waitReport)>;

  ScriptEvaluator(FunctionCaller caller, const VariableStore& variables)
      : m_caller(std::move(caller)), m_variables(variables) {}

  /// The rewritten text. Throws a ScriptError for a "(" without a ")" after it, a text that
  /// begins with "(", a construct whose closing ")" cannot be found, a text that grows beyond
  /// kMaxScriptTextLength and an evaluation that goes on beyond kMaxStepsPerRun calls.
  std::string EvaluateScript(std::string text, bool& waitReport) const;

 private:
  void ConstructPass(std::string& text, std::string_view construct, bool& waitReport) const;
  void CallLoop(std::string& text, bool& waitReport) const;

  FunctionCaller m_caller;
  const VariableStore& m_variables;
};

}  // namespace orvane
