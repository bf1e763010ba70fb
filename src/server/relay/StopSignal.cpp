#include "server/relay/StopSignal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace orvane::server {

StopSignal::StopSignal() : m_descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (m_descriptor < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

StopSignal::~StopSignal() {
  close(m_descriptor);
}

void StopSignal::Raise() {
  // The counter is never read, so it stays readable for every later wait.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_descriptor, &one, sizeof one);
}

bool StopSignal::WaitForInput(int socket) const {
  return Wait(socket, -1);
}

bool StopSignal::Sleep(std::chrono::milliseconds pause) const {
  return Wait(-1, static_cast<int>(pause.count()));
}

bool StopSignal::Wait(int socket, int milliseconds) const {
  // poll() ignores an entry whose descriptor is negative.
  pollfd waits[] = {{m_descriptor, POLLIN, 0}, {socket, POLLIN, 0}};
  for (;;) {
    const int ready = poll(waits, 2, milliseconds);
    if (ready >= 0 || errno != EINTR) return (waits[0].revents & POLLIN) == 0;
  }
}

}  // namespace orvane::server
