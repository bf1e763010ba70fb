#pragma once

#include "client/platform/Prompter.h"

namespace orvane::client {

/// The program's message boxes: application-modal QMessageBox dialogs.
class MessageBoxPrompter : public Prompter {
 public:
  QString AskSaveFileName(const SaveFileQuestion& question) override;

 protected:
  PromptAnswer Present(const Prompt& prompt) override;
};

}  // namespace orvane::client
