#pragma once

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "core/quiz/Countdown.h"

class QLabel;

namespace orvane {
class EventLoop;
}

namespace orvane::client {

/// The test window's time limit: the countdown read from the monotonic clock, its one-second
/// tick, the hidden label scripts read and set the seconds in, and "Time left" in the header.
class QuizClock : public QObject {
  Q_OBJECT

 public:
  QuizClock(orvane::EventLoop& loop, QLabel& timeLeft, QLabel& limitLabel, QObject* parent);

  /// Starts the countdown from what is left.
  void Start(long long seconds);
  /// Stops the countdown and its tick together.
  void Stop();
  /// The seconds as a script sets them; text that is not a number leaves nothing on the clock.
  void SetLimitLabel(const std::string& seconds);
  /// Starts the countdown from the seconds set, unless it runs already.
  void StartLimitTimer();
  /// What is left, while the countdown runs.
  std::optional<long long> Remaining() const;

 signals:
  /// The time is up; the countdown has stopped.
  void TimeUp();

 private:
  void Tick();
  /// Shows what is left, in the warning colour for the last minute.
  void ShowTimeLeft(long long seconds);

  orvane::EventLoop& m_loop;
  QLabel& m_timeLeft;
  QLabel& m_limitLabel;
  QTimer m_tick;
  orvane::Countdown m_countdown;
};

}  // namespace orvane::client
