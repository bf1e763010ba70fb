/*
 * Gives the time-left label a screen-reader interface and announces its value only when the spoken
 * minutes change. The first label built installs an accessibility factory, which wraps each
 * TimeLeftLabel in a TimeLeftAccessible. That interface reads the seconds from the label's dynamic
 * property. When the clock sets that property, the label's event handler rebuilds the minutes
 * text. It sends a value-change event only if that text differs from the last one stored.
 */
#include "client/quiz/TimeLeftLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

#include "client/platform/WireText.h"
#include "core/quiz/Countdown.h"

namespace orvane::client {
namespace {

/// What a screen reader reads of the clock: its name and its whole minutes as value (text and
/// number); the label's description says, in words, that it counts down.
class TimeLeftAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TimeLeftAccessible(TimeLeftLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return "Time left";
      case QAccessible::Value:
        return FromWire(orvane::MinutesLeftText(Label()->SecondsLeft()));
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Integer division gives whole minutes, so 845 seconds reads as 14.
  QVariant currentValue() const override { return Label()->SecondsLeft() / 60; }
  void setCurrentValue(const QVariant&) override {}
  // The maximum is the current value, so the reported range runs from 0 to the minutes left.
  QVariant maximumValue() const override { return currentValue(); }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  TimeLeftLabel* Label() const { return static_cast<TimeLeftLabel*>(widget()); }
};

// Qt passes the class name as the key; any other class gets nullptr, so other factories are asked
// instead.
QAccessibleInterface* TimeLeftFactory(const QString& key, QObject* object) {
  if (key != QLatin1String(TimeLeftLabel::staticMetaObject.className())) return nullptr;
  auto* label = qobject_cast<TimeLeftLabel*>(object);
  return label != nullptr ? new TimeLeftAccessible(label) : nullptr;
}

}  // namespace

TimeLeftLabel::TimeLeftLabel(QWidget* parent) : QLabel(parent) {
  // A function-local static runs its initializer once, so the factory is installed once however
  // many labels are built.
  static const bool installed = [] {
    QAccessible::installFactory(TimeLeftFactory);
    return true;
  }();
  (void)installed;
  // Starting at 0 with a matching stored text means the first announcement comes only once the
  // clock's value reads differently.
  setProperty(TimeLeftLabel::kSecondsProperty, 0LL);
  m_minutesText = FromWire(orvane::MinutesLeftText(0));
}

long long TimeLeftLabel::SecondsLeft() const {
  return property(TimeLeftLabel::kSecondsProperty).toLongLong();
}

bool TimeLeftLabel::event(QEvent* event) {
  // Setting a name that is not a declared property sends DynamicPropertyChange. The label first
  // handles the event as a plain label, then checks whether the clock has moved on.
  const bool handled = QLabel::event(event);
  if (event->type() == QEvent::DynamicPropertyChange) {
    const QString minutes = FromWire(orvane::MinutesLeftText(SecondsLeft()));
    // The comparison is on the wording, not the seconds, so ticks that leave the spoken text
    // unchanged stay silent.
    if (minutes != m_minutesText) {
      m_minutesText = minutes;
      QAccessibleValueChangeEvent changed(this, SecondsLeft() / 60);
      QAccessible::updateAccessibility(&changed);
    }
  }
  return handled;
}

}  // namespace orvane::client
