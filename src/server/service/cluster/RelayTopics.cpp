/*
 * Turns each topic and its fields into one length-prefixed record for the cluster relay and back
 * again, and hands each record it can read to the single handler subscribed to its topic. Decode
 * is the only check on relayed bytes: Heard drops any record it rejects, and handlers get only the
 * fields after the topic.
 */
#include "server/service/cluster/RelayTopics.h"

#include <charconv>

#include "server/util/Log.h"

namespace orvane::server {
namespace {

void Append(std::string& record, std::string_view field) {
  // A field "ab:c" is written as "4:ab:c"; the length bounds it, not a delimiter, so colons and
  // any other bytes inside it survive.
  record.append(std::to_string(field.size())).append(1, ':').append(field);
}

}  // namespace

RelayTopics::RelayTopics(ClusterRelay& relay) : m_relay(relay) {
  m_relay.OnMessage([this](std::string_view payload) { Heard(payload); });
}

void RelayTopics::Publish(std::string_view topic, const Fields& fields) {
  m_relay.Publish(Encode(topic, fields));
}

void RelayTopics::Subscribe(std::string topic, Handler handler) {
  m_handlers[std::move(topic)] = std::move(handler);
}

std::string RelayTopics::Encode(std::string_view topic, const Fields& fields) {
  std::string record;
  Append(record, topic);
  for (const std::string& field : fields) Append(record, field);
  return record;
}

std::optional<RelayTopics::Fields> RelayTopics::Decode(std::string_view record) {
  Fields fields;
  while (!record.empty()) {
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(record.data(), record.data() + record.size(), length);
    // A missing length, digits that run to the end of the record, or anything but a colon after
    // them rejects the whole record.
    if (error != std::errc() || end == record.data() + record.size() || *end != ':') {
      return std::nullopt;
    }
    record.remove_prefix(static_cast<std::size_t>(end - record.data()) + 1);
    if (length > record.size()) return std::nullopt;
    fields.emplace_back(record.substr(0, length));
    record.remove_prefix(length);
  }
  // An empty record has no topic, so it is refused rather than handed on.
  if (fields.empty()) return std::nullopt;
  return fields;
}

void RelayTopics::Heard(std::string_view payload) {
  std::optional<Fields> fields = Decode(payload);
  if (!fields) {
    Log::Warn("a relayed message of {} bytes could not be read; it is dropped", payload.size());
    return;
  }
  const auto handler = m_handlers.find(fields->front());
  if (handler == m_handlers.end()) return;
  fields->erase(fields->begin());
  handler->second(*fields);
}

}  // namespace orvane::server
