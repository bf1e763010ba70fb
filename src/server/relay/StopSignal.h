#pragma once

#include <chrono>

namespace orvane::server {

/// Tells a thread that waits on a socket to stop: an eventfd it polls beside the socket, so
/// the wait ends at once however long the socket stays quiet.
class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  /// Ends every wait, now and later. Any thread may call it.
  void Raise();
  bool Raised() const { return !Wait(-1, 0); }
  /// Waits until `socket` has something to read; false when the signal was raised instead.
  bool WaitForInput(int socket) const;
  /// Waits for `pause`; false when the signal was raised meanwhile.
  bool Sleep(std::chrono::milliseconds pause) const;

 private:
  // Waits for input on `socket` (none when negative) or the signal, for `milliseconds` (-1:
  // without end); false when the signal was raised.
  bool Wait(int socket, int milliseconds) const;

  int m_descriptor;
};

}  // namespace orvane::server
