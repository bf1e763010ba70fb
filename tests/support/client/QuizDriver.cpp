/*
 * Drives the test window through controls that are looked up by object name on every call. These
 * are the group box "QFrame", the label "QuestionText", the radio buttons "Option1" to "Option5",
 * the check list "CheckboxOpt", the answer boxes "AnswerFill" and "AnswerFillM", and the buttons
 * "NextQ", "PreviousQ" and "SkipQ". Options are matched by the caption they show, and check-list
 * entries by their column-0 text.
 */
#include "support/client/QuizDriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace orvane::support {
namespace {

QTreeWidgetItem* Entry(const QTreeWidget& list, const QString& text) {
  for (int index = 0; index < list.topLevelItemCount(); ++index) {
    // Only top-level rows are searched, and the first match is returned.
    if (list.topLevelItem(index)->text(0) == text) return list.topLevelItem(index);
  }
  return nullptr;
}

}  // namespace

QString QuizDriver::FrameCaption() const {
  return Find<QGroupBox>("QFrame")->title();
}

QString QuizDriver::Statement() const {
  return Find<QLabel>("QuestionText")->text();
}

QRadioButton* QuizDriver::Option(const QString& caption) const {
  // Only these five buttons are searched, and hidden ones are passed over, so a caption left on a
  // hidden button never matches.
  for (int number = 1; number <= 5; ++number) {
    auto* option = Find<QRadioButton>(QString("Option%1").arg(number).toUtf8().constData());
    // Captions double an "&" so that it shows as written.
    if (option->isVisibleTo(&m_quiz) && option->text().replace("&&", "&") == caption) {
      return option;
    }
  }
  return nullptr;
}

bool QuizDriver::ChooseOption(const QString& caption) {
  QRadioButton* option = Option(caption);
  if (option == nullptr) return false;
  option->click();
  return true;
}

bool QuizDriver::ToggleEntry(const QString& text) {
  auto* list = Find<QTreeWidget>("CheckboxOpt");
  QTreeWidgetItem* item = Entry(*list, text);
  if (item == nullptr) return false;
  // The signal is emitted directly, as a click on column 0; the entry's check state changes only
  // if the window's handler changes it.
  emit list->itemClicked(item, 0);
  return true;
}

bool QuizDriver::EntryChecked(const QString& text) const {
  const QTreeWidgetItem* item = Entry(*Find<QTreeWidget>("CheckboxOpt"), text);
  return item != nullptr && item->checkState(0) == Qt::Checked;
}

void QuizDriver::Type(const QString& text) {
  auto* line = Find<QLineEdit>("AnswerFill");
  // The one-line box is used when it is shown and the multi-line box otherwise; either box is
  // cleared first, so what is typed replaces the old answer.
  if (line->isVisibleTo(&m_quiz)) {
    line->clear();
    QTest::keyClicks(line, text);
    return;
  }
  auto* box = Find<QPlainTextEdit>("AnswerFillM");
  box->clear();
  QTest::keyClicks(box, text);
}

void QuizDriver::Click(const char* button) {
  Find<QPushButton>(button)->click();
}

void QuizDriver::Next() {
  Click("NextQ");
}

void QuizDriver::Previous() {
  Click("PreviousQ");
}

void QuizDriver::Skip() {
  Click("SkipQ");
}

bool QuizDriver::NextEnabled() const {
  return Find<QPushButton>("NextQ")->isEnabled();
}

}  // namespace orvane::support
