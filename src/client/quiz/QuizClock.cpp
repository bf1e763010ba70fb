/*
 * Drives the test window's time limit: SetLimitLabel writes the seconds into the hidden label and
 * resets the countdown, StartLimitTimer sets it running with a one-second QTimer, and each Tick
 * reads what is left, updates both labels and, at zero or below, stops and emits TimeUp.
 */
#include "client/quiz/QuizClock.h"

#include <QLabel>

#include "client/platform/WireText.h"
#include "client/quiz/TimeLeftLabel.h"
#include "core/util/EventLoop.h"
#include "core/util/TextValues.h"

namespace orvane::client {

QuizClock::QuizClock(orvane::EventLoop& loop, QLabel& timeLeft, QLabel& limitLabel, QObject* parent)
    : QObject(parent), m_loop(loop), m_timeLeft(timeLeft), m_limitLabel(limitLabel), m_tick(this) {
  m_tick.setObjectName("LimitTimer");
  m_tick.setInterval(1000);
  connect(&m_tick, &QTimer::timeout, this, &QuizClock::Tick);
}

void QuizClock::Start(long long seconds) {
  SetLimitLabel(std::to_string(seconds));
  StartLimitTimer();
}

void QuizClock::Stop() {
  m_tick.stop();
  m_countdown.Stop();
}

void QuizClock::SetLimitLabel(const std::string& seconds) {
  m_limitLabel.setText(FromWire(seconds));
  // Text with no readable integer part counts as 0 seconds.
  const long long remaining = orvane::ReadIntegerPart<long long>(seconds).value_or(0);
  m_countdown.SetRemaining(remaining, m_loop.NowMs());
  if (m_countdown.Running()) ShowTimeLeft(remaining);
}

void QuizClock::StartLimitTimer() {
  // A second call does not restart from the set seconds.
  if (m_countdown.Running()) return;
  m_countdown.Start(m_loop.NowMs());
  m_tick.start();
  ShowTimeLeft(m_countdown.Remaining(m_loop.NowMs()));
}

std::optional<long long> QuizClock::Remaining() const {
  if (!m_countdown.Running()) return std::nullopt;
  return m_countdown.Remaining(m_loop.NowMs());
}

void QuizClock::Tick() {
  // What is left comes from the event loop's clock, not from counting ticks, so a late timeout
  // does not drift the count.
  const long long remaining = m_countdown.Remaining(m_loop.NowMs());
  m_limitLabel.setText(QString::number(remaining));
  ShowTimeLeft(remaining);
  // Both 0 and a negative count end the test.
  if (remaining > 0) return;
  Stop();
  emit TimeUp();
}

void QuizClock::ShowTimeLeft(long long seconds) {
  m_timeLeft.setText(FromWire(orvane::TimeLeftText(seconds)));
  m_timeLeft.setProperty(TimeLeftLabel::kSecondsProperty, seconds);
  const bool warning = seconds <= orvane::kTimeWarningSeconds;
  m_timeLeft.setStyleSheet(warning ? "color: #b00020;" : QString());
  // The header shows only while the countdown runs.
  m_timeLeft.setVisible(m_countdown.Running());
}

}  // namespace orvane::client
