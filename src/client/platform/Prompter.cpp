/*
 * Builds each kind of message box as a Prompt and sends it through Show, which fills an empty
 * title with the program's title before the platform's Present draws it.
 */
#include "client/platform/Prompter.h"

#include "client/platform/ApplicationInfo.h"

namespace orvane::client {

PromptAnswer Prompter::Show(Prompt prompt) {
  if (prompt.title.isEmpty()) prompt.title = QString::fromUtf8(kProgramTitle);
  return Present(prompt);
}

void Prompter::Inform(const QString& text, const QString& title, PromptIcon icon) {
  Show(Prompt{title, text, PromptButtons::Ok, icon});
}

PromptAnswer Prompter::AskYesNo(const QString& text, const QString& title, PromptIcon icon) {
  return Show(Prompt{title, text, PromptButtons::YesNo, icon});
}

PromptAnswer Prompter::AskBeforeDiscarding(const QString& text, const QString& title) {
  // The trailing true sets noByDefault, so Enter and Esc answer No.
  return Show(Prompt{title, text, PromptButtons::YesNo, PromptIcon::Warning, true});
}

PromptAnswer Prompter::AskYesNoCancel(const QString& text, const QString& title, PromptIcon icon) {
  return Show(Prompt{title, text, PromptButtons::YesNoCancel, icon});
}

PromptAnswer Prompter::AskSubmitOrReturn(const QString& text, const QString& title) {
  // The Question icon is fixed here; callers choose only text and title.
  return Show(Prompt{title, text, PromptButtons::SubmitOrReturn, PromptIcon::Question});
}

}  // namespace orvane::client
