#pragma once

#include <deque>
#include <string>

#include "server/relay/ClusterRelay.h"

namespace orvane::server {

/// The relay of a server that shares its database with no other process: every message is
/// heard at once. One published while another is being heard waits until that one is done, as
/// it would behind the others on a shared relay, so the order is the same either way.
class LocalRelay : public ClusterRelay {
 public:
  bool Shared() const override { return false; }
  void Publish(std::string payload) override;
  void OnMessage(Handler handler) override { m_handler = std::move(handler); }
  const std::string& ProcessId() const override { return m_processId; }
  void OnProcessGone(std::function<void(const std::string&)>) override {}
  void OnRejoined(std::function<void()>) override {}

 private:
  const std::string m_processId = "local";
  Handler m_handler;
  std::deque<std::string> m_waiting;
  bool m_delivering = false;
};

}  // namespace orvane::server
