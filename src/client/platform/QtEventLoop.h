#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <map>

#include "core/util/EventLoop.h"

class QTimer;

namespace orvane::client {

/// The core's event loop over Qt: nested waits handle every kind of event, timers are QTimers.
class QtEventLoop : public orvane::EventLoop {
 public:
  QtEventLoop();
  ~QtEventLoop() override;

  void RunUntil(const std::function<bool()>& predicate) override;
  TimerId StartTimer(int intervalMs, std::function<void()> callback) override;
  void StopTimer(TimerId timer) override;
  long long NowMs() const override;

 private:
  QElapsedTimer m_clock;
  QObject m_timerOwner;
  std::map<TimerId, QTimer*> m_timers;
  TimerId m_lastTimer = 0;
};

}  // namespace orvane::client
