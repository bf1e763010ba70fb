#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/relay/ClusterRelay.h"

namespace orvane::server::testing {

/// Server processes on one database, in one test: each process's relay publishes to the hub,
/// and the hub delivers every message to every process, its sender included, in the order they
/// were published, when the test says, as a shared relay does some time later.
class FakeRelayHub {
 public:
  class Relay : public ClusterRelay {
   public:
    Relay(FakeRelayHub& hub, std::string processId)
        : m_hub(hub), m_processId(std::move(processId)) {}

    bool Shared() const override { return true; }
    void Publish(std::string payload) override { m_hub.m_waiting.push_back(std::move(payload)); }
    void OnMessage(Handler handler) override { m_handler = std::move(handler); }
    const std::string& ProcessId() const override { return m_processId; }
    void OnProcessGone(std::function<void(const std::string&)> handler) override {
      m_gone = std::move(handler);
    }
    void OnRejoined(std::function<void()> handler) override { m_rejoined = std::move(handler); }

   private:
    friend class FakeRelayHub;
    FakeRelayHub& m_hub;
    std::string m_processId;
    Handler m_handler;
    std::function<void(const std::string&)> m_gone;
    std::function<void()> m_rejoined;
    bool m_dropped = false;
  };

  /// A process's relay, named "p1", "p2"... in the order they are made.
  Relay& Join() {
    m_relays.push_back(std::make_unique<Relay>(*this, "p" + std::to_string(m_relays.size() + 1)));
    return *m_relays.back();
  }

  /// Delivers what was published, and what that publishes in turn; how many were delivered.
  int Deliver() {
    int delivered = 0;
    while (!m_waiting.empty()) {
      const std::string payload = std::move(m_waiting.front());
      m_waiting.pop_front();
      for (const auto& relay : m_relays) {
        if (relay->m_handler && !relay->m_dropped) relay->m_handler(payload);
      }
      ++delivered;
    }
    return delivered;
  }

  /// The process stops hearing, as when its connection to the database is lost: what is
  /// delivered until it rejoins is lost to it.
  void Drop(Relay& relay) { relay.m_dropped = true; }
  /// The dropped process hears again, and is told so.
  void Rejoin(Relay& relay) {
    relay.m_dropped = false;
    if (relay.m_rejoined) relay.m_rejoined();
  }

  /// Tells every other process that this one has stopped.
  void Stop(const Relay& stopped) {
    for (const auto& relay : m_relays) {
      if (relay.get() != &stopped && relay->m_gone) relay->m_gone(stopped.ProcessId());
    }
  }

 private:
  std::vector<std::unique_ptr<Relay>> m_relays;
  std::deque<std::string> m_waiting;
};

}  // namespace orvane::server::testing
