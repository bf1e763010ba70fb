#include "support/client/AccessCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>
#include <map>

namespace orvane::support {

namespace {

/// The letter after the first single "&" of a caption, upper case, or empty.
QString Mnemonic(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return {};
}

/// Whether the widget is a part of a composite control (the edit box of a combo box, the scroll
/// bars and header of a list), which the control speaks for.
bool PartOfAControl(const QWidget& widget, const QWidget& window) {
  for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
       parent = parent->parentWidget()) {
    if (qobject_cast<const QComboBox*>(parent) != nullptr ||
        qobject_cast<const QAbstractScrollArea*>(parent) != nullptr) {
      return true;
    }
  }
  return false;
}

/// Whether a screen reader meets the widget as a control of its own: it takes the keyboard, or
/// it is a panel or frame with a control name of its own (such as `QFrame` or `OFrame`).
bool IsControl(const QWidget& widget) {
  if (widget.focusPolicy() != Qt::NoFocus) return true;
  if (widget.objectName().isEmpty() || widget.objectName().startsWith("qt_")) return false;
  return qobject_cast<const QFrame*>(&widget) != nullptr ||
         qobject_cast<const QGroupBox*>(&widget) != nullptr;
}

}  // namespace

std::vector<QString> RepeatedMnemonics(const QWidget& window) {
  std::map<QString, QStringList> users;
  const auto record = [&](const QString& caption) {
    const QString letter = Mnemonic(caption);
    if (!letter.isEmpty()) users[letter].append(caption);
  };
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    record(button->text());
  }
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) record(label->text());
  }
  for (const QGroupBox* box : window.findChildren<QGroupBox*>()) record(box->title());
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
    for (const QAction* item : bar->actions()) record(item->text());
  }
  std::vector<QString> repeated;
  for (const auto& [letter, captions] : users) {
    if (captions.size() > 1) repeated.push_back(letter + ": " + captions.join(", "));
  }
  return repeated;
}

std::vector<QString> UndescribedControls(const QWidget& window) {
  std::vector<QString> undescribed;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isWindow() || !IsControl(*widget) || PartOfAControl(*widget, window)) continue;
    if (qobject_cast<const QMenuBar*>(widget) != nullptr) continue;  // read by its items' texts
    // The name is what a screen reader gets: a fixed one, or the control's own text. A panel
    // or label that shows no text just now is known by its description alone.
    const QAccessibleInterface* access =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    const bool named = access != nullptr && !access->text(QAccessible::Name).isEmpty();
    const bool takesKeyboard = widget->focusPolicy() != Qt::NoFocus;
    if (widget->accessibleDescription().isEmpty() || (takesKeyboard && !named)) {
      undescribed.push_back(
          QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName()));
    }
  }
  return undescribed;
}

std::vector<QString> AccessFaults(const QWidget& window) {
  std::vector<QString> faults;
  for (const QString& repeated : RepeatedMnemonics(window)) {
    faults.push_back("mnemonic used twice: " + repeated);
  }
  for (const QString& control : UndescribedControls(window)) {
    faults.push_back("no accessible name or description: " + control);
  }
  return faults;
}

}  // namespace orvane::support
