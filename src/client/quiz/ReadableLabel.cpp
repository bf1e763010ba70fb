/*
 * Registers a Qt accessibility factory that gives each ReadableLabel an interface exposing its
 * text through QAccessibleTextInterface, so reading commands can move through it. The factory is
 * installed once, when the first ReadableLabel is constructed. Text queries read the label's
 * current text on every call, while selection, cursor and geometry queries report none.
 */
#include "client/quiz/ReadableLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orvane::client {
namespace {

/// The label's plain text through the text interface; the label shows it all, selects nothing
/// and has no cursor, so those parts of the interface answer as for a text at rest.
class ReadableLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReadableLabelAccessible(ReadableLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    // An accessible name set on the label wins; without one, the name is the visible text, so the
    // label is announced as what it shows.
    if (kind == QAccessible::Name && Label()->accessibleName().isEmpty()) return Label()->text();
    return QAccessibleWidget::text(kind);
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(int startOffset, int endOffset) const override {
    // mid takes a length, so the end offset becomes endOffset - startOffset: offsets 2 and 5 give
    // the three characters from index 2.
    return Label()->text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Label()->text().size()); }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    return {};
  }

 private:
  ReadableLabel* Label() const { return static_cast<ReadableLabel*>(widget()); }
};

QAccessibleInterface* ReadableLabelFactory(const QString& key, QObject* object) {
  // Any other key returns null, so Qt goes on to other factories or class names for that object.
  if (key != QLatin1String(ReadableLabel::staticMetaObject.className())) return nullptr;
  auto* label = qobject_cast<ReadableLabel*>(object);
  return label != nullptr ? new ReadableLabelAccessible(label) : nullptr;
}

}  // namespace

ReadableLabel::ReadableLabel(QWidget* parent) : QLabel(parent) {
  // A function-local static runs its initializer only on the first construction, so the factory is
  // installed once however many labels are made.
  static const bool installed = [] {
    QAccessible::installFactory(ReadableLabelFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace orvane::client
