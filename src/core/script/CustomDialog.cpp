/*
 * Lays out a script dialog's button column and names its buttons.
 */
#include "core/script/CustomDialog.h"

#include "core/script/ScriptError.h"

namespace orvane {

int CustomDialog::AddButton(std::string caption) {
  if (ButtonCount() >= kMaxButtons) {
    throw ScriptError("A dialog holds at most " + std::to_string(kMaxButtons) + " buttons");
  }
  // Each top sits one button and gap below the last: the first gets 375 - 375 + 100 = 100, the
  // second 575.
  const int top = kButtonHeight + m_lastButtonTop + kButtonGap;
  m_buttons.push_back(Button{std::move(caption), top});
  m_lastButtonTop = top;
  m_height += kButtonGap + kButtonHeight;
  return ButtonCount();
}

std::string CustomDialog::ButtonName(int dialogId, int button) {
  return "Dialog[" + std::to_string(dialogId) + "]Button[" + std::to_string(button) + "]";
}

}  // namespace orvane
