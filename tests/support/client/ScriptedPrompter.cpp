/*
 * Plays the user's part in message boxes and save dialogs. Each one shown is recorded and then
 * answered from its queue, and a box or dialog is given a fixed default when its queue is empty.
 */
#include "support/client/ScriptedPrompter.h"

namespace orvane::support {

std::vector<QString> ScriptedPrompter::Texts() const {
  std::vector<QString> texts;
  for (const client::Prompt& prompt : m_shown) texts.push_back(prompt.text);
  return texts;
}

QString ScriptedPrompter::AskSaveFileName(const client::SaveFileQuestion& question) {
  m_saveDialogs.push_back(question);
  // With no name queued, an empty name is returned.
  if (m_saveFileNames.empty()) return {};
  QString path = m_saveFileNames.front();
  m_saveFileNames.pop_front();
  return path;
}

client::PromptAnswer ScriptedPrompter::Present(const client::Prompt& prompt) {
  m_shown.push_back(prompt);
  // The action runs before an answer is taken from the queue, so it can still queue the answer for
  // this very box.
  if (m_whileShowing) m_whileShowing(prompt);
  if (!m_answers.empty()) {
    const client::PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }
  switch (prompt.buttons) {
    case client::PromptButtons::YesNo:
      return client::PromptAnswer::No;
    case client::PromptButtons::YesNoCancel:
      return client::PromptAnswer::Cancel;
    case client::PromptButtons::SubmitOrReturn:
      // A test that presses Next on the last question means to score it.
      return client::PromptAnswer::Yes;
    case client::PromptButtons::Ok:
      // Ok leaves the switch and gets the Ok answer below it.
      break;
  }
  return client::PromptAnswer::Ok;
}

}  // namespace orvane::support
