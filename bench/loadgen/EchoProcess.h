#pragma once

#include <sys/types.h>

namespace orvane::loadgen {

/// The bare echo server in a child process of its own, so its memory is measured apart from the
/// load side's. Started before any thread of this process; stopped when this goes.
class EchoProcess {
 public:
  EchoProcess();
  ~EchoProcess();
  EchoProcess(const EchoProcess&) = delete;
  EchoProcess& operator=(const EchoProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  unsigned short Port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  unsigned short m_port = 0;
};

}  // namespace orvane::loadgen
