#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/relay/ClusterRelay.h"

namespace orvane::server {

/// The relay's messages sorted by topic: each is a topic and a list of fields, any bytes in
/// each. A message of a topic nobody hears, or one that cannot be read, is dropped. Handlers
/// run on the io thread, in the relay's order across every topic.
class RelayTopics {
 public:
  using Fields = std::vector<std::string>;
  using Handler = std::function<void(const Fields& fields)>;

  explicit RelayTopics(ClusterRelay& relay);

  void Publish(std::string_view topic, const Fields& fields);
  /// The one handler of the topic.
  void Subscribe(std::string topic, Handler handler);

  ClusterRelay& Relay() { return m_relay; }

  /// The record of a topic and its fields: each as its length in decimal, a colon and its bytes.
  static std::string Encode(std::string_view topic, const Fields& fields);
  /// The topic first, then the fields; nothing when the record is not one Encode wrote.
  static std::optional<Fields> Decode(std::string_view record);

 private:
  void Heard(std::string_view payload);

  ClusterRelay& m_relay;
  std::unordered_map<std::string, Handler> m_handlers;
};

}  // namespace orvane::server
