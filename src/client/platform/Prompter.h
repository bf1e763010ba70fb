#pragma once

#include <QString>

namespace orvane::client {

/// SubmitOrReturn: "Submit" (answered Yes) and "Back to the test" (answered No).
enum class PromptButtons { Ok, YesNo, YesNoCancel, SubmitOrReturn };
enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptAnswer { Ok, Yes, No, Cancel };

/// One message box: its title, text, buttons and icon.
struct Prompt {
  QString title;
  QString text;
  PromptButtons buttons = PromptButtons::Ok;
  PromptIcon icon = PromptIcon::None;
  /// Yes destroys something: No is the answer Enter and Esc give.
  bool noByDefault = false;

  bool operator==(const Prompt&) const = default;
};

/// A save-file dialog: its title, its one file type (the text shown and the pattern applied), the
/// suffix added to a name typed without one, and the name it proposes.
struct SaveFileQuestion {
  QString title;
  QString filterName;
  QString filterPattern;
  QString defaultSuffix;
  QString initialName;

  bool operator==(const SaveFileQuestion&) const = default;
};

/// Every message box of the client goes through here, so tests can answer them and read their
/// exact texts. A box is modal: events go on being handled until it is answered.
class Prompter {
 public:
  virtual ~Prompter() = default;

  /// Shows the box; one without a title carries the program's title.
  PromptAnswer Show(Prompt prompt);

  void Inform(const QString& text, const QString& title = {}, PromptIcon icon = PromptIcon::None);
  PromptAnswer AskYesNo(const QString& text, const QString& title = {},
                        PromptIcon icon = PromptIcon::None);
  /// A Yes/No box whose Yes discards something; the text says what. No is the default.
  PromptAnswer AskBeforeDiscarding(const QString& text, const QString& title = {});
  PromptAnswer AskYesNoCancel(const QString& text, const QString& title = {},
                              PromptIcon icon = PromptIcon::None);
  PromptAnswer AskSubmitOrReturn(const QString& text, const QString& title = {});
  /// Asks where to save a file; empty when the dialog was cancelled.
  virtual QString AskSaveFileName(const SaveFileQuestion& question) = 0;

 protected:
  /// Shows a box whose title is already filled in and returns the button pressed.
  virtual PromptAnswer Present(const Prompt& prompt) = 0;
};

}  // namespace orvane::client
