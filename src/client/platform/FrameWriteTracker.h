#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace orvane::client {

/// Counts the bytes a socket reports written against the frames handed to it, so its owner
/// can raise one send-complete per frame however the socket groups its writes.
class FrameWriteTracker {
 public:
  /// A frame of this many bytes has been handed to the socket.
  void Add(std::size_t frameSize);
  /// The socket wrote this many more bytes; returns how many frames are now wholly written.
  std::size_t Confirm(std::int64_t bytesWritten);
  /// Forgets every frame, for a connection that is gone.
  void Clear();

  std::size_t Pending() const { return m_frames.size(); }

 private:
  std::deque<std::size_t> m_frames;
  std::size_t m_writtenOfFirst = 0;
};

}  // namespace orvane::client
