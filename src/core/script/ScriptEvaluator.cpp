/*
 * Rewrites a script text until no "(" is left: the If and And2 constructs first, each handed whole
 * to the function caller, then one innermost call at a time, then the variable references. Every
 * pass spends the text's current length from the shared work budget.
 */
#include "core/script/ScriptEvaluator.h"

#include "core/script/ScriptError.h"
#include "core/script/ScriptLimits.h"
#include "core/script/ScriptText.h"

namespace orvane {

std::string ScriptEvaluator::EvaluateScript(std::string text, bool& waitReport) const {
  CheckScriptTextLength(text);
  m_budget.Spend(text.size());
  // If goes before And2, and both go before the call loop, so the caller gets their branches
  // unevaluated.
  ConstructPass(text, "If(", waitReport);
  ConstructPass(text, "And2(", waitReport);
  CallLoop(text, waitReport);
  // Spent again because the calls may have made the text longer than it was at the start.
  m_budget.Spend(text.size());
  return m_variables.SubstituteVariables(std::move(text));
}

void ScriptEvaluator::ConstructPass(std::string& text, std::string_view construct,
                                    bool& waitReport) const {
  const std::string name(construct.substr(0, construct.size() - 1));
  // Each repetition looks one level deeper for the closing ")", so the pass ends at the latest
  // when no ")" is left at that depth.
  for (int depth = 1;; ++depth) {
    const std::size_t start = text.find(construct);
    if (start == std::string::npos) return;
    m_budget.Spend(text.size());
    const std::size_t close = CloseParenAtDepth(text, depth);
    if (close == std::string::npos || close + 1 < construct.size()) {
      throw ScriptError("No \")\" closes the " + name + " construct");
    }
    const std::string argumentText =
        text.substr(std::min(text.size(), start + construct.size()), close + 1 - construct.size());
    const std::string result = m_caller(name, argumentText, waitReport);
    // Every identical copy of the construct gets the same result in one replacement, so the next
    // search finds a different construct or none.
    ReplaceAllBounded(text, std::string(construct) + argumentText + ")", result);
  }
}

void ScriptEvaluator::CallLoop(std::string& text, bool& waitReport) const {
  for (std::size_t steps = 0;; ++steps) {
    // No call opens after the last "(", so its call is the innermost: in "Add(1,Mul(2,3))" it is
    // Mul's, closed by the first ")" after it.
    const std::size_t open = text.rfind('(');
    if (open == std::string::npos) return;
    if (steps >= kMaxStepsPerRun) throw ScriptError("The script makes no progress");
    m_budget.Spend(text.size());
    if (open == 0) throw ScriptError("A script text may not begin with \"(\"");
    // The search starts one character before open; if that character is ")", close lands before
    // open and the call is refused below.
    const std::size_t close = text.find(')', open - 1);
    if (close == std::string::npos || close < open) {
      throw ScriptError("No \")\" closes the call at position " + std::to_string(open + 1));
    }
    const std::size_t nameStart = FunctionNameStart(text, open);
    const std::string name = text.substr(nameStart, open - nameStart);
    const std::string argumentText = text.substr(open + 1, close - open - 1);
    const std::string result = m_caller(name, argumentText, waitReport);
    ReplaceAllBounded(text, name + "(" + argumentText + ")", result);
  }
}

}  // namespace orvane
