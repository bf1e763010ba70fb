#include "server/relay/PostgresRelay.h"

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace orvane::server {
namespace {

// Sixteen random hex digits, so processes of one database do not draw the same name.
std::string NewProcessId() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  std::array<unsigned char, 8> number;
  randombytes_buf(number.data(), number.size());
  std::array<char, 17> hex;
  sodium_bin2hex(hex.data(), hex.size(), number.data(), number.size());
  return hex.data();
}

}  // namespace

PostgresRelay::PostgresRelay(const std::string& connectionString, Post post)
    : m_processId(NewProcessId()),
      m_handlers(std::make_shared<RelayHandlers>()),
      m_publisher(connectionString, m_processId),
      m_listener(connectionString, m_processId, m_publisher, m_handlers, std::move(post)) {}

PostgresRelay::~PostgresRelay() {
  // What the listener has posted and the io thread has not run yet comes too late.
  m_handlers->Stop();
  // The last messages go out while the listener's connection still shows this process
  // running, so no one hears that it stopped before them.
  m_publisher.Stop();
}

void PostgresRelay::Publish(std::string payload) {
  m_publisher.Publish(std::move(payload));
}

void PostgresRelay::OnMessage(Handler handler) {
  m_handlers->OnMessage(std::move(handler));
}

void PostgresRelay::OnProcessGone(std::function<void(const std::string& processId)> handler) {
  m_handlers->OnProcessGone(std::move(handler));
}

void PostgresRelay::OnRejoined(std::function<void()> handler) {
  m_handlers->OnRejoined(std::move(handler));
}

}  // namespace orvane::server
