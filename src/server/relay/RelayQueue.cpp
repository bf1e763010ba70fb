/*
 * Holds the notices waiting to be sent and gives each the sender's next sequence number. TakeAll
 * empties the queue and logs how many were dropped, and PutBack returns unsent notices to the
 * front. Past either bound the oldest go first, but the byte bound never takes the last notice, so
 * a single oversized message is still kept.
 */
#include "server/relay/RelayQueue.h"

#include <iterator>
#include <utility>

#include "server/util/Log.h"

namespace orvane::server {

RelayQueue::RelayQueue(std::string sender, std::size_t mostNotices, std::size_t mostBytes)
    : m_sender(std::move(sender)), m_mostNotices(mostNotices), m_mostBytes(mostBytes) {}

void RelayQueue::Push(RelayNotice::Kind kind, std::string body) {
  m_bytes += body.size();
  // Numbers start at 1 and are never reused, so the listener's last-heard check drops only a batch
  // sent again.
  m_notices.push_back({kind, m_sender, ++m_lastSequence, std::move(body)});
  DropOldestPastBounds();
}

std::vector<RelayNotice> RelayQueue::TakeAll() {
  if (m_dropped > 0) {
    Log::Error("relay: {} of the messages waiting to be sent were dropped, the oldest first",
               m_dropped);
    m_dropped = 0;
  }
  std::vector<RelayNotice> notices(std::make_move_iterator(m_notices.begin()),
                                   std::make_move_iterator(m_notices.end()));
  m_notices.clear();
  m_bytes = 0;
  return notices;
}

void RelayQueue::PutBack(std::vector<RelayNotice> notices) {
  for (const RelayNotice& notice : notices) m_bytes += notice.body.size();
  m_notices.insert(m_notices.begin(), std::make_move_iterator(notices.begin()),
                   std::make_move_iterator(notices.end()));
  DropOldestPastBounds();
}

void RelayQueue::DropOldestPastBounds() {
  while (m_notices.size() > m_mostNotices || (m_bytes > m_mostBytes && m_notices.size() > 1)) {
    // Only the first drop since the last TakeAll is logged here; TakeAll logs how many there were.
    if (m_dropped++ == 0)
      Log::Error("relay: the messages waiting to be sent are past the bound; the oldest go");
    m_bytes -= m_notices.front().body.size();
    m_notices.pop_front();
  }
}

}  // namespace orvane::server
