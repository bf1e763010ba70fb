#include "client/platform/MessageBoxPrompter.h"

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

}  // namespace orvane::client
