/*
 * Forks the bare echo server into a child process and learns its port through a pipe. The child
 * builds the server on a port the system picks, writes the port's bytes to the pipe and serves
 * until it is killed. The parent blocks reading those bytes, and its destructor sends SIGTERM and
 * reaps the child.
 */
#include "EchoProcess.h"

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <asio/io_context.hpp>

#include "EchoServer.h"

namespace orvane::loadgen {
namespace {

[[noreturn]] void ServeEcho(int portPipe) {
  // The echo never outlives the run that started it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  asio::io_context io;
  EchoServer echo(io);
  const unsigned short port = echo.Port();
  if (write(portPipe, &port, sizeof port) != sizeof port) _exit(1);
  close(portPipe);
  io.run();
  _exit(0);
}

}  // namespace

EchoProcess::EchoProcess() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for the echo server");
  m_pid = fork();
  if (m_pid < 0) throw std::runtime_error("cannot start the echo server");
  if (m_pid == 0) {
    close(fds[0]);
    // ServeEcho never returns, so the child never reaches the parent's code below.
    ServeEcho(fds[1]);
  }
  close(fds[1]);
  const ssize_t got = read(fds[0], &m_port, sizeof m_port);
  close(fds[0]);
  // A short read, as when the child dies before writing, throws rather than leaving a port of 0.
  if (got != sizeof m_port) throw std::runtime_error("the echo server did not start");
}

EchoProcess::~EchoProcess() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
}

}  // namespace orvane::loadgen
