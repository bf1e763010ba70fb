#pragma once

#include <unistd.h>

#include <array>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <asio.hpp>

namespace orvane::server::testing {

/// Passes the connections made to one Unix socket on to another, on a thread of its own, and
/// can cut them all and refuse new ones for a while: a database server that goes away and
/// comes back, for the cases that need one without stopping the cluster the others share.
class UnixSocketProxy {
 public:
  UnixSocketProxy(std::string path, std::string target)
      : m_path(std::move(path)), m_target(std::move(target)) {
    OnThread([this] { Open(); });
  }
  ~UnixSocketProxy() {
    Cut();
    m_work.reset();
    m_thread.join();
  }
  UnixSocketProxy(const UnixSocketProxy&) = delete;
  UnixSocketProxy& operator=(const UnixSocketProxy&) = delete;

  /// Closes every connection passed on and refuses new ones, as a server that is down.
  void Cut() {
    OnThread([this] {
      std::error_code ignored;
      m_acceptor.close(ignored);
      ::unlink(m_path.c_str());
      for (const std::weak_ptr<Pair>& held : m_pairs) {
        if (const std::shared_ptr<Pair> pair = held.lock()) pair->Close();
      }
      m_pairs.clear();
    });
  }
  /// Takes connections again.
  void Restore() {
    OnThread([this] { Open(); });
  }

 private:
  using Socket = asio::local::stream_protocol::socket;

  /// A connection passed on: what one side sends is written to the other.
  struct Pair : std::enable_shared_from_this<Pair> {
    explicit Pair(asio::io_context& io) : client(io), server(io) {}

    void Start() {
      Pump(client, server, fromClient);
      Pump(server, client, fromServer);
    }
    void Pump(Socket& from, Socket& to, std::array<char, 16384>& buffer) {
      from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer](
                                                     std::error_code error, std::size_t size) {
        if (error) return self->Close();
        asio::async_write(to, asio::buffer(buffer.data(), size),
                          [self, &from, &to, &buffer](std::error_code failed, std::size_t) {
                            if (failed) return self->Close();
                            self->Pump(from, to, buffer);
                          });
      });
    }
    void Close() {
      std::error_code ignored;
      client.close(ignored);
      server.close(ignored);
    }

    Socket client;
    Socket server;
    std::array<char, 16384> fromClient{};
    std::array<char, 16384> fromServer{};
  };

  // Runs `work` on the proxy's thread and waits for it, so no one else touches its state.
  template <typename Work>
  void OnThread(Work work) {
    std::promise<void> done;
    asio::post(m_io, [&] {
      work();
      done.set_value();
    });
    done.get_future().wait();
  }

  void Open() {
    ::unlink(m_path.c_str());
    m_acceptor.open();
    m_acceptor.bind(asio::local::stream_protocol::endpoint(m_path));
    m_acceptor.listen();
    Accept();
  }

  void Accept() {
    auto pair = std::make_shared<Pair>(m_io);
    m_acceptor.async_accept(pair->client, [this, pair](std::error_code error) {
      if (error) return;
      std::error_code failed;
      pair->server.connect(asio::local::stream_protocol::endpoint(m_target), failed);
      if (failed) {
        pair->Close();
      } else {
        m_pairs.push_back(pair);
        pair->Start();
      }
      Accept();
    });
  }

  std::string m_path;
  std::string m_target;
  asio::io_context m_io;
  asio::executor_work_guard<asio::io_context::executor_type> m_work{m_io.get_executor()};
  asio::local::stream_protocol::acceptor m_acceptor{m_io};
  std::vector<std::weak_ptr<Pair>> m_pairs;
  std::thread m_thread{[this] { m_io.run(); }};
};

}  // namespace orvane::server::testing
