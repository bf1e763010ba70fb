/*
 * Matches the byte counts a socket reports against queued frame sizes, carrying a partly written
 * first frame's count into later calls.
 */
#include "client/platform/FrameWriteTracker.h"

namespace orvane::client {

void FrameWriteTracker::Add(std::size_t frameSize) {
  if (frameSize > 0) m_frames.push_back(frameSize);
}

std::size_t FrameWriteTracker::Confirm(std::int64_t bytesWritten) {
  if (bytesWritten <= 0) return 0;
  std::size_t written = m_writtenOfFirst + static_cast<std::size_t>(bytesWritten);
  std::size_t completed = 0;
  // E.g. frames 10 and 5, 3 already counted, 9 more: 12 completes the 10, leaving 2 toward the 5.
  while (!m_frames.empty() && written >= m_frames.front()) {
    written -= m_frames.front();
    m_frames.pop_front();
    ++completed;
  }
  // Bytes beyond the known frames cannot belong to any of them.
  m_writtenOfFirst = m_frames.empty() ? 0 : written;
  return completed;
}

void FrameWriteTracker::Clear() {
  m_frames.clear();
  m_writtenOfFirst = 0;
}

}  // namespace orvane::client
