#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "server/relay/RelayNotice.h"

namespace orvane::server {

/// What one process has to send on the relay and has not sent yet, numbered in the order it
/// was queued. It is bounded, by messages and by bytes, since it grows for as long as the
/// database cannot be reached: past either bound the oldest go, with an error in the log.
/// Not locked: the relay's publisher guards it.
class RelayQueue {
 public:
  RelayQueue(std::string sender, std::size_t mostNotices, std::size_t mostBytes);

  /// Queues a notice of `kind` from this process with the next number.
  void Push(RelayNotice::Kind kind, std::string body);
  /// Takes everything queued, oldest first.
  std::vector<RelayNotice> TakeAll();
  /// Puts back notices taken but not sent, before those queued since.
  void PutBack(std::vector<RelayNotice> notices);
  bool Empty() const { return m_notices.empty(); }

 private:
  void DropOldestPastBounds();

  std::string m_sender;
  std::size_t m_mostNotices;
  std::size_t m_mostBytes;
  std::deque<RelayNotice> m_notices;
  std::size_t m_bytes = 0;
  std::uint64_t m_lastSequence = 0;
  // Dropped since the queue was last taken, so the log says it once with the count.
  std::size_t m_dropped = 0;
};

}  // namespace orvane::server
