#pragma once

#include <QLabel>

namespace orvane::client {

/// The clock in the test window's header ("Time left: 14:05"). A screen reader meets it as "Time
/// left" with the whole minutes as its value ("14 minutes"), which changes, and is announced as
/// a change, once a minute and when the last minute begins, rather than every second. The
/// window's clock tells it the seconds through the `secondsLeft` property.
class TimeLeftLabel : public QLabel {
  Q_OBJECT

 public:
  /// The property the window's clock sets to the seconds left.
  static constexpr const char* kSecondsProperty = "secondsLeft";

  explicit TimeLeftLabel(QWidget* parent = nullptr);

  /// The seconds last set through `secondsLeft`.
  long long SecondsLeft() const;

 protected:
  bool event(QEvent* event) override;

 private:
  QString m_minutesText;
};

}  // namespace orvane::client
