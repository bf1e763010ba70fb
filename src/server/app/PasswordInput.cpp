#include "server/app/PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace orvane::server {
namespace {

// Byte by byte: any read-ahead buffer would take lines that belong to whoever reads next.
std::optional<std::string> ReadOneLine(int descriptor) {
  std::string line;
  char byte = 0;
  while (true) {
    const ssize_t count = read(descriptor, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    if (byte == '\n') return line;
    line += byte;
  }
  // A last line without its line end still counts; no line at all is nothing.
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace

std::optional<std::string> ReadPasswordLine(int descriptor) {
  const bool terminal = isatty(descriptor);
  termios saved{};
  if (terminal && tcgetattr(descriptor, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(descriptor, TCSAFLUSH, &quiet);
    std::cerr << "Password: " << std::flush;
  }
  auto line = ReadOneLine(descriptor);
  if (terminal) {
    tcsetattr(descriptor, TCSAFLUSH, &saved);
    std::cerr << "\n";
  }
  if (line && !line->empty() && line->back() == '\r') line->pop_back();
  return line;
}

}  // namespace orvane::server
