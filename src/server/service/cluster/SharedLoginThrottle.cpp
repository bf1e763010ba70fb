/*
 * Keeps this process's LoginThrottle in step with the other processes' by relaying each failure
 * and each forgotten name on the "login" topic, as four fields: the sender's process id, "failed"
 * or "succeeded", the name and the address.
 */
#include "server/service/cluster/SharedLoginThrottle.h"

namespace orvane::server {
namespace {

constexpr const char* kLoginTopic = "login";
constexpr const char* kFailed = "failed";
constexpr const char* kSucceeded = "succeeded";

}  // namespace

SharedLoginThrottle::SharedLoginThrottle(RelayTopics& topics, LoginThrottle& throttle)
    : m_topics(topics), m_throttle(throttle) {
  topics.Subscribe(kLoginTopic, [this](const RelayTopics::Fields& fields) { Heard(fields); });
}

void SharedLoginThrottle::RecordFailure(std::string_view name, std::string_view address,
                                        LoginThrottle::Clock::time_point now) {
  m_throttle.RecordFailure(name, address, now);
  m_topics.Publish(kLoginTopic, {m_topics.Relay().ProcessId(), kFailed, std::string(name),
                                 std::string(address)});
}

void SharedLoginThrottle::RecordSuccess(std::string_view name) {
  // Most sign-ins follow no failure, and the others have nothing of them to forget either.
  if (m_throttle.Tracks(name)) Forget(name);
}

void SharedLoginThrottle::Unlock(std::string_view name) {
  Forget(name);
}

void SharedLoginThrottle::Forget(std::string_view name) {
  m_throttle.RecordSuccess(name);
  // The empty address keeps the message at four fields, which Heard requires before it reads any
  // of them.
  m_topics.Publish(kLoginTopic, {m_topics.Relay().ProcessId(), kSucceeded, std::string(name), ""});
}

void SharedLoginThrottle::Heard(const RelayTopics::Fields& fields) {
  // This process recorded its own at once.
  if (fields.size() < 4 || fields[0] == m_topics.Relay().ProcessId()) return;
  if (fields[1] == kFailed) {
    // A relayed failure is stamped with the receiving process's clock, since the sender's time is
    // not sent; a kind other than these two is ignored.
    m_throttle.RecordFailure(fields[2], fields[3], LoginThrottle::Clock::now());
  } else if (fields[1] == kSucceeded) {
    m_throttle.RecordSuccess(fields[2]);
  }
}

}  // namespace orvane::server
