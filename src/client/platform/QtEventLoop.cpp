#include "client/platform/QtEventLoop.h"

#include <QEventLoop>
#include <QTimer>

namespace orvane::client {

QtEventLoop::QtEventLoop() {
  m_clock.start();
}

QtEventLoop::~QtEventLoop() = default;

void QtEventLoop::RunUntil(const std::function<bool()>& predicate) {
  // Whatever can make the predicate true runs on this thread as an event, so waiting for the
  // next event between checks never misses the moment.
  QEventLoop loop;
  while (!predicate()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

EventLoop::TimerId QtEventLoop::StartTimer(int intervalMs, std::function<void()> callback) {
  auto* timer = new QTimer(&m_timerOwner);
  timer->setInterval(intervalMs);
  QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
  timer->start();
  const TimerId id = ++m_lastTimer;
  m_timers.emplace(id, timer);
  return id;
}

void QtEventLoop::StopTimer(TimerId timer) {
  const auto found = m_timers.find(timer);
  if (found == m_timers.end()) return;
  found->second->stop();
  // The timer may be stopped from its own callback, so it is deleted once that has returned.
  found->second->deleteLater();
  m_timers.erase(found);
}

long long QtEventLoop::NowMs() const {
  return m_clock.elapsed();
}

}  // namespace orvane::client
