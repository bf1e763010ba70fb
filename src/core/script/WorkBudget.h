#pragma once

#include "core/script/ScriptLimits.h"

#include <cstddef>

namespace orvane {

/// The characters the evaluator may still process for the running event dispatch or timer tick.
/// Every pass of the evaluator over a text spends that text's length, so a script that keeps
/// rewriting long texts runs out of it long before the test window freezes.
class WorkBudget {
 public:
  explicit WorkBudget(std::size_t limit = kMaxWorkPerDispatch) : m_limit(limit) {}

  /// Counts characters processed; throws a ScriptError with kWorkBudgetMessage once more than
  /// the limit has been counted, and on every later call until Restart.
  void Spend(std::size_t characters);
  /// A new dispatch or tick: nothing spent yet.
  void Restart() { m_spent = 0; }
  bool Exhausted() const { return m_spent > m_limit; }
  std::size_t Spent() const { return m_spent; }

 private:
  std::size_t m_limit;
  std::size_t m_spent = 0;
};

}  // namespace orvane
