#pragma once

#include <QString>
#include <string>

#include "client/quiz/Quiz.h"

class QRadioButton;

namespace orvane::support {

/// Works the test window as a test taker does: by the captions and texts on screen, through
/// the named controls, with real clicks and typing.
class QuizDriver {
 public:
  explicit QuizDriver(client::Quiz& quiz) : m_quiz(quiz) {}

  template <typename Control>
  Control* Find(const char* name) const {
    return m_quiz.findChild<Control*>(name);
  }

  /// The caption of the question frame, such as "Question: 2 of 5".
  QString FrameCaption() const;
  QString Statement() const;
  /// The visible option button with this caption, or null.
  QRadioButton* Option(const QString& caption) const;
  /// Clicks the option with this caption; false when no visible option has it.
  bool ChooseOption(const QString& caption);
  /// Clicks the check-list entry with this text; false when there is none.
  bool ToggleEntry(const QString& text);
  /// Whether the check-list entry with this text is checked.
  bool EntryChecked(const QString& text) const;
  /// Types into the answer box on screen (one line or several), replacing what it held.
  void Type(const QString& text);
  void Next();
  void Previous();
  void Skip();
  bool NextEnabled() const;

 private:
  void Click(const char* button);

  client::Quiz& m_quiz;
};

}  // namespace orvane::support
