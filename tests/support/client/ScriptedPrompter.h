#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "client/platform/Prompter.h"

namespace orvane::support {

/// Answers message boxes from a queue and records every box shown. An unscripted box gets the
/// answer its buttons make harmless: Ok, No, or Cancel -- except the finishing box, which is
/// answered Submit, since a test that presses Next on the last question means to score.
class ScriptedPrompter : public client::Prompter {
 public:
  void QueueAnswer(client::PromptAnswer answer) { m_answers.push_back(answer); }
  /// Runs while a box is "open", before it is answered, as a user's actions would.
  void WhileShowing(std::function<void(const client::Prompt&)> action) {
    m_whileShowing = std::move(action);
  }

  /// The name the next save-file dialog returns; an unscripted dialog is cancelled.
  void QueueSaveFileName(const QString& path) { m_saveFileNames.push_back(path); }
  /// Every save-file dialog shown, in order.
  const std::vector<client::SaveFileQuestion>& SaveDialogs() const { return m_saveDialogs; }
  QString AskSaveFileName(const client::SaveFileQuestion& question) override;

  const std::vector<client::Prompt>& Shown() const { return m_shown; }
  /// The texts of every box shown, in order.
  std::vector<QString> Texts() const;
  void Clear() { m_shown.clear(); }

 protected:
  client::PromptAnswer Present(const client::Prompt& prompt) override;

 private:
  std::deque<client::PromptAnswer> m_answers;
  std::vector<client::Prompt> m_shown;
  std::deque<QString> m_saveFileNames;
  std::vector<client::SaveFileQuestion> m_saveDialogs;
  std::function<void(const client::Prompt&)> m_whileShowing;
};

}  // namespace orvane::support
