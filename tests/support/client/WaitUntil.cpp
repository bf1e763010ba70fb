/*
 * Pumps the Qt event loop in test code, either until a condition holds or for a fixed number of
 * rounds.
 */
#include "support/client/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace orvane::support {

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
  const QDeadlineTimer deadline(limitMs);
  QEventLoop loop;
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    // Waits at most 20 ms for events, so the condition is checked again at least that often.
    loop.processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

void ProcessPendingEvents() {
  // Ten rounds, so events posted by handlers are handled too.
  for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
}

}  // namespace orvane::support
