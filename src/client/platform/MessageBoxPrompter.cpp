#include "client/platform/MessageBoxPrompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace orvane::client {
namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return QMessageBox::Information;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Critical:
      return QMessageBox::Critical;
    case PromptIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::SubmitOrReturn:
      return QMessageBox::NoButton;
    case PromptButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

}  // namespace

PromptAnswer MessageBoxPrompter::Present(const Prompt& prompt) {
  QMessageBox box(BoxIcon(prompt.icon), prompt.title, prompt.text, BoxButtons(prompt.buttons));
  // Server texts are shown as they are, never read as markup.
  box.setTextFormat(Qt::PlainText);
  if (prompt.buttons == PromptButtons::SubmitOrReturn) {
    QPushButton* submit = box.addButton("&Submit", QMessageBox::AcceptRole);
    QPushButton* back = box.addButton("&Back to the test", QMessageBox::RejectRole);
    // Enter takes the student back; submitting is a deliberate choice.
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == submit ? PromptAnswer::Yes : PromptAnswer::No;
  }
  if (prompt.noByDefault) {
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    case QMessageBox::Cancel:
      return PromptAnswer::Cancel;
    default:
      break;
  }
  // Closing a Yes/No box without choosing reads as No, a Yes/No/Cancel box as Cancel.
  if (prompt.buttons == PromptButtons::YesNo) return PromptAnswer::No;
  if (prompt.buttons == PromptButtons::YesNoCancel) return PromptAnswer::Cancel;
  return PromptAnswer::Ok;
}

QString MessageBoxPrompter::AskSaveFileName(const SaveFileQuestion& question) {
  // The dialog applies the patterns it finds in parentheses at the end of the filter's text, so
  // a text that already ends with its pattern is used as it is.
  const QString patternPart = "(" + question.filterPattern + ")";
  const QString filter = question.filterName.endsWith(patternPart)
                             ? question.filterName
                             : question.filterName + " " + patternPart;
  QFileDialog dialog(nullptr, question.title, question.initialName, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(question.defaultSuffix);
  // Whether to replace an existing file is asked by the caller, in its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace orvane::client
