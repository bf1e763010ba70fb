#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "server/relay/ClusterRelay.h"

namespace orvane::server {

/// The handlers a relay's services set, run on the io thread for each message heard. What the
/// listener posts for them may run after the relay is gone, so they are shared with it and
/// stopped with the relay: what comes after is dropped. Used on the io thread only.
class RelayHandlers {
 public:
  void OnMessage(ClusterRelay::Handler handler) { m_message = std::move(handler); }
  void OnProcessGone(std::function<void(const std::string&)> handler) {
    m_processGone = std::move(handler);
  }
  void OnRejoined(std::function<void()> handler) { m_rejoined = std::move(handler); }
  /// Drops whatever comes after.
  void Stop() { m_stopped = true; }

  /// Runs the message handler; what it throws is logged.
  void Message(std::string_view payload) const;
  /// Runs the handler of stopped processes; what it throws is logged.
  void ProcessGone(const std::string& processId) const;
  /// Runs the handler of listening again; what it throws is logged.
  void Rejoined() const;

 private:
  template <typename Handler, typename Argument>
  void Run(const Handler& handler, const Argument& argument, std::string_view what) const;

  ClusterRelay::Handler m_message;
  std::function<void(const std::string&)> m_processGone;
  std::function<void()> m_rejoined;
  bool m_stopped = false;
};

}  // namespace orvane::server
