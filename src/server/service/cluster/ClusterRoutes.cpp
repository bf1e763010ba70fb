#include "server/service/cluster/ClusterRoutes.h"

#include <exception>
#include <vector>

#include "server/service/cluster/FieldCursor.h"

namespace orvane::server {

void ClusterRoutes::Add(const std::string& code, Access access, Dispatcher::Handler handler) {
  m_handlers[code] = std::move(handler);
  m_dispatcher.Add(code, access, [this](Request& request) { Relay(request); });
}

void ClusterRoutes::Relay(Request& request) {
  const std::string name = m_clients.NameOf(*request.Sender());
  // Only a signed-in client has a name, and every relayed code asks for one.
  if (name.empty()) return;
  const std::uint64_t number = m_nextRequest++;
  if (m_topics.Relay().Shared()) m_held.emplace(number, HeldRequest::Hold(request));
  const CommandMessage& message = request.Message();
  m_topics.Publish("request", {name, std::to_string(number), message.RequestCC,
                               message.RequestParam, message.RequestData});
}

void ClusterRoutes::ReleaseHeard() {
  m_holding = false;
  const std::vector<std::function<void()>> heard = std::move(m_heardWhileHolding);
  m_heardWhileHolding.clear();
  for (const auto& hear : heard) hear();
}

void ClusterRoutes::Heard(const RelayTopics::Fields& fields) {
  if (m_holding) {
    m_heardWhileHolding.push_back([this, fields] { Heard(fields); });
    return;
  }
  if (fields.size() < 5) return;
  const std::string& name = fields[0];
  const auto handler = m_handlers.find(fields[2]);
  // A sender who departed before his request was heard is gone for every process alike.
  if (std::shared_ptr<ClientChannel> sender = m_clients.Find(name);
      sender && handler != m_handlers.end()) {
    Request request(std::move(sender), CommandMessage{fields[2], fields[3], fields[4], {}});
    try {
      handler->second(request);
    } catch (const std::exception& error) {
      ReplyFailed(request, error);
    }
  }
  // His own process lets his later requests through once this one is done, whatever came of it.
  if (!name.starts_with(m_topics.Relay().ProcessId() + ".")) return;
  const auto number = FieldCursor(fields, 1).Number();
  const auto held = number ? m_held.find(*number) : m_held.end();
  if (held == m_held.end()) return;
  const HeldRequest request = held->second;
  m_held.erase(held);
  request.Resume([](Request&) {});
}

void ClusterRoutes::HeardMarker(const RelayTopics::Fields& fields) {
  // After the requests heard before it, which may be held.
  if (m_holding) {
    m_heardWhileHolding.push_back([this, fields] { HeardMarker(fields); });
    return;
  }
  if (fields.size() < 2 || fields[0] != m_topics.Relay().ProcessId()) return;
  const auto before = FieldCursor(fields, 1).Number();
  if (!before) return;
  std::vector<HeldRequest> lost;
  std::erase_if(m_held, [&](const auto& entry) {
    if (entry.first >= *before) return false;
    lost.push_back(entry.second);
    return true;
  });
  for (const HeldRequest& request : lost) request.Resume([](Request&) {});
}

}  // namespace orvane::server
