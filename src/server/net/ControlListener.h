#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <asio/io_context.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/steady_timer.hpp>

namespace orvane::server {

/// The operator's control socket: a Unix-domain socket only its owner may use. The socket file
/// is created owner-only (0600); an existing path is replaced only when it is a socket no server
/// answers on any more, never when it is anything else (a file, a link, a folder). Each
/// connection from a process of the same user (or root) sends one line and gets one line back;
/// connections from other users are closed unanswered.
class ControlListener {
 public:
  using Handler = std::function<std::string(std::string_view line)>;

  /// The longest request line; a connection that sends more is closed.
  static constexpr std::size_t kMaxLine = 64 * 1024;

  /// Creates the socket and starts accepting; throws std::runtime_error saying why it cannot.
  ControlListener(asio::io_context& io, std::string path, Handler handler);
  /// Removes the socket file, if it is still the one this listener made.
  ~ControlListener();  // NOLINT(bugprone-exception-escape): see the definition
  ControlListener(const ControlListener&) = delete;
  ControlListener& operator=(const ControlListener&) = delete;

  void Stop();
  const std::string& Path() const { return m_path; }

 private:
  class Session;

  void AcceptNext();

  std::string m_path;
  Handler m_handler;
  asio::local::stream_protocol::acceptor m_acceptor;
  asio::steady_timer m_retryTimer;
  // The socket file this listener made, so it never removes one that replaced it.
  dev_t m_device = 0;
  ino_t m_inode = 0;
  bool m_stopped = false;
};

}  // namespace orvane::server
