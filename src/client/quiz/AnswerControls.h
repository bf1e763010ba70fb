#pragma once

class QTreeWidgetItem;

namespace orvane {
class Question;
}

namespace orvane::client {

class QuizForm;

/// The test window's answer controls for the question shown: which of them are in view, what
/// they show of its options and of the answer given so far, and the answer they hold. The window
/// decides what a change of answer means; this only moves the answer between controls and
/// question.
class AnswerControls {
 public:
  explicit AnswerControls(QuizForm& form) : m_form(form) {}

  /// The question's option captions on the option buttons; the unused buttons hidden.
  void ShowOptions(const orvane::Question& question);
  /// The answer given so far, in the box or list of the question's type.
  void ShowAnswer(const orvane::Question& question);
  /// Shows the statement or page and the frames of the question's type (none for no question);
  /// false for a type the window does not know, which gets the options frame.
  bool ShowFrames(const orvane::Question* question);
  /// Unchecks every option button.
  void ClearOptions();
  /// Reads the answer the controls hold into the question.
  void Read(orvane::Question& question) const;
  /// Checks an unchecked check-list entry, or clears a checked one.
  static void Toggle(QTreeWidgetItem& item);

 private:
  void FillCheckList(const orvane::Question& question);

  QuizForm& m_form;
};

}  // namespace orvane::client
