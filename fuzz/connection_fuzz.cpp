// One server connection fed the input as what a client sends, without a socket: the real
// connection, dispatcher and services over a store in memory holding a student, a member of
// staff and a small test with a picture. The first byte sets how the rest is cut into reads,
// so frames arrive split at every point. Each input runs until the connection waits for more
// from the client or has closed; then the client hangs up.
#include <sodium.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "core/transport/NetData.h"
#include "server/config/ServerConfig.h"
#include "server/net/ClientStream.h"
#include "server/net/Connection.h"
#include "server/net/UnauthenticatedClients.h"
#include "server/relay/LocalRelay.h"
#include "server/security/HashingPool.h"
#include "server/security/LoginThrottle.h"
#include "server/service/ServerServices.h"
#include "server/service/clients/ActivityNotifier.h"
#include "server/service/clients/ClientDirectory.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/SqliteStore.h"

namespace {

using namespace orvane;
using namespace orvane::server;

// The client's end in memory: each read hands out the next piece of the input, each write is
// kept. A read with nothing left waits, as for a client that has said all it will say.
class MemoryStream : public ClientStream {
 public:
  MemoryStream(asio::io_context& io, std::string_view input, std::uint8_t chunking)
      : m_io(io),
        m_input(input),
        m_largestRead(std::size_t{1} << (chunking % 13)),
        m_cut(chunking) {}

  void AsyncStart(std::function<void(const std::error_code&)> done) override {
    asio::post(m_io, [done = std::move(done)] { done({}); });
  }

  void AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) override {
    if (m_closed) return Finish(std::move(done), asio::error::operation_aborted, 0);
    if (m_input.empty()) {
      m_waitingRead = std::move(done);
      return;
    }
    const std::size_t length = std::min({NextReadLength(), buffer.size(), m_input.size()});
    std::memcpy(buffer.data(), m_input.data(), length);
    m_input.remove_prefix(length);
    Finish(std::move(done), {}, length);
  }

  void AsyncWrite(std::span<const asio::const_buffer> buffers, IoHandler done) override {
    if (m_closed) return Finish(std::move(done), asio::error::operation_aborted, 0);
    const std::size_t before = m_written.size();
    for (const asio::const_buffer& buffer : buffers) {
      m_written.append(static_cast<const char*>(buffer.data()), buffer.size());
    }
    Finish(std::move(done), {}, m_written.size() - before);
  }

  void Close() override {
    if (m_closed) return;
    m_closed = true;
    if (m_waitingRead)
      Finish(std::exchange(m_waitingRead, nullptr), asio::error::operation_aborted, 0);
  }

  asio::ip::tcp::endpoint RemoteEndpoint() const override {
    return {asio::ip::make_address("127.0.0.1"), 40000};
  }
  asio::any_io_executor Executor() override { return m_io.get_executor(); }

  bool Closed() const { return m_closed; }
  /// The connection reads and there is nothing left to give it.
  bool WaitingForInput() const { return m_waitingRead != nullptr; }
  /// The client hangs up: the waiting read ends as a closed socket's does.
  void HangUp() {
    if (m_waitingRead) Finish(std::exchange(m_waitingRead, nullptr), asio::error::eof, 0);
  }
  const std::string& Written() const { return m_written; }

 private:
  void Finish(IoHandler done, std::error_code error, std::size_t length) {
    asio::post(m_io, [done = std::move(done), error, length] { done(error, length); });
  }

  std::size_t NextReadLength() {
    m_cut = m_cut * 1103515245u + 12345u;
    return 1 + (m_cut >> 8) % m_largestRead;
  }

  asio::io_context& m_io;
  std::string_view m_input;
  std::size_t m_largestRead;
  std::uint32_t m_cut;
  IoHandler m_waitingRead;
  std::string m_written;
  bool m_closed = false;
};

// The password of both accounts, hashed at the lowest cost so that a password sign-in takes no
// longer than the rest of an input; a name that does not exist still costs a full hash.
constexpr std::string_view kPassword = "fuzz-password";

const std::string& CheapHash() {
  static const std::string hash = [] {
    if (sodium_init() < 0) std::abort();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, kPassword.data(), kPassword.size(), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
      std::abort();
    return std::string(out);
  }();
  return hash;
}

// Each request that checks or sets a password may cost a full hash on the pool; an input with
// more than a few of them is skipped, so that every input runs within a second or two.
constexpr std::size_t kMostPasswordChecks = 8;

std::size_t PasswordChecks(std::string_view input) {
  std::size_t count = 0;
  for (std::string_view code : {"Login", "ChangePWD"}) {
    for (std::size_t at = input.find(code); at != std::string_view::npos;
         at = input.find(code, at + 1))
      ++count;
  }
  return count;
}

ServerConfig FuzzConfig() {
  ServerConfig config;
  config.database = ":memory:";
  // Identity sign-in (an empty password) costs no hash at all, so most inputs sign in that way.
  config.useNtAuth = true;
  config.ntAuthNetworks.push_back(*NetworkRange::Parse("127.0.0.0/8"));
  return config;
}

void Seed(Store& store) {
  store.AddGroup({"Staff", "1,1,1,1,1", "Everything"});
  store.AddGroup({"Students", "0,0,0,0,0", "Tests only"});
  store.AddUser({"teacher", "The Teacher", "Staff", CheapHash()});
  store.AddUser({"student", "A Student", "Students", CheapHash()});
  store.PutTest({"quiz", "Quiz",
                 "{HEADER}|Quiz|0|0|True|False|0|False||True|True|False\r\n"
                 "q1|One?|1|1|1||a|b||||0|0|0|pic.png\r\n"
                 "q2|Two?||1|1||2|||||3|0|0|\r\n"});
  store.GrantTestToGroup("quiz", "Students");
  store.GrantTestToGroup("quiz", "Staff");
  store.PutPicture("pic.png", std::string(3000, 'p'));
}

// What the server builds around its connections, for one input.
struct ServerParts {
  explicit ServerParts(const ServerConfig& settings) : config(settings) { Seed(store); }

  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  const ServerConfig& config;
  LoginThrottle throttle{config.throttle};
  // Ended before the rest, so every result it hands back is run while the rest is there.
  std::unique_ptr<HashingPool> hashing = std::make_unique<HashingPool>(1);
  SqliteStore store{":memory:"};
  ClientDirectory clients;
  ActivityNotifier activity;
  StoreInPlace commits{store, StoreWork::Commits};
  StoreInPlace reads{store, StoreWork::Reads};
  LocalRelay relay;
  ServerContext context{io, config, *hashing, throttle, clients, activity, commits, reads, relay};
  Dispatcher dispatcher;
  ServerServices services{context, dispatcher};
  UnauthenticatedClients unauthenticated{config.connection.maxUnauthenticatedPerAddress};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ServerConfig kConfig = FuzzConfig();
  if (size == 0 || PasswordChecks(std::string_view(reinterpret_cast<const char*>(data), size)) >
                       kMostPasswordChecks)
    return 0;

  ServerParts server(kConfig);
  auto owned = std::make_unique<MemoryStream>(
      server.io, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), data[0]);
  MemoryStream& stream = *owned;
  auto connection = std::make_shared<Connection>(
      std::move(owned), server.context, server.dispatcher, server.unauthenticated,
      [&server](Connection* closed) { server.clients.Disconnected(*closed); });
  server.clients.Connected(connection);
  connection->Start();

  // A password check runs on the pool meanwhile, and the connection reads nothing until it is
  // back.
  while (!stream.Closed() && !(server.io.poll() == 0 && stream.WaitingForInput())) {
    server.io.run_one_for(std::chrono::milliseconds(5));
  }
  stream.HangUp();
  server.io.poll();
  server.hashing.reset();
  server.work.reset();
  server.io.restart();
  server.io.run();

  // The replies go through the client's own reader, as the client would read them.
  NetData reader("c");
  reader.ProcessIncoming(stream.Written());
  return 0;
}
