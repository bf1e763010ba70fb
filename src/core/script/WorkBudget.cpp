#include "core/script/WorkBudget.h"

#include "core/script/ScriptError.h"

namespace orvane {

void WorkBudget::Spend(std::size_t characters) {
  // Saturates just past the limit, so no count of characters can wrap round to a small total.
  const std::size_t left = Exhausted() ? 0 : m_limit - m_spent;
  m_spent = characters > left ? m_limit + 1 : m_spent + characters;
  if (Exhausted()) throw ScriptError(kWorkBudgetMessage);
}

}  // namespace orvane
