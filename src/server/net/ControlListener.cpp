#include "server/net/ControlListener.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <asio/read_until.hpp>
#include <asio/steady_timer.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include "server/util/Log.h"

namespace orvane::server {
namespace {

using asio::local::stream_protocol;

// A connection that has not finished its request by then is closed.
constexpr std::chrono::seconds kRequestPatience{10};

// Makes way for the socket: an existing socket is removed only when no one listens on it any
// more (a server that stopped without cleaning up); anything else at the path is left alone.
void ClearStaleSocket(asio::io_context& io, const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    throw std::runtime_error("cannot look at " + path + ": " + std::strerror(errno));
  }
  if (!S_ISSOCK(status.st_mode)) {
    throw std::runtime_error(path + " exists and is not a socket; it is left as it is");
  }
  stream_protocol::socket probe(io);
  std::error_code error;
  probe.connect(stream_protocol::endpoint(path), error);
  if (!error) throw std::runtime_error("another server answers on " + path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error("cannot remove the stale socket " + path + ": " +
                             std::strerror(errno));
  }
}

// Whether the process at the other end runs as this server's user, or as root.
bool PeerIsOwner(stream_protocol::socket& socket) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return false;
  return credentials.uid == ::geteuid() || credentials.uid == 0;
}

}  // namespace

/// One operator connection: reads its line, answers it, closes.
class ControlListener::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(stream_protocol::socket socket, Handler handler)
      : m_socket(std::move(socket)),
        m_timer(m_socket.get_executor()),
        m_input(kMaxLine + 1),
        m_handler(std::move(handler)) {}

  void Start() {
    m_timer.expires_after(kRequestPatience);
    m_timer.async_wait([weak = weak_from_this()](const std::error_code& error) {
      if (auto self = weak.lock(); self && !error) self->Close();
    });
    asio::async_read_until(
        m_socket, m_input, '\n',
        [self = shared_from_this()](const std::error_code& error, std::size_t length) {
          self->OnLine(error, length);
        });
  }

 private:
  void OnLine(const std::error_code& error, std::size_t length) {
    if (error) {
      Close();
      return;
    }
    std::string line(asio::buffers_begin(m_input.data()),
                     asio::buffers_begin(m_input.data()) + static_cast<std::ptrdiff_t>(length - 1));
    m_reply = m_handler(line) + "\n";
    asio::async_write(
        m_socket, asio::buffer(m_reply),
        [self = shared_from_this()](const std::error_code&, std::size_t) { self->Close(); });
  }

  void Close() {
    std::error_code ignored;
    m_timer.cancel();
    m_socket.close(ignored);
  }

  stream_protocol::socket m_socket;
  asio::steady_timer m_timer;
  asio::streambuf m_input;
  Handler m_handler;
  std::string m_reply;
};

ControlListener::ControlListener(asio::io_context& io, std::string path, Handler handler)
    : m_path(std::move(path)), m_handler(std::move(handler)), m_acceptor(io), m_retryTimer(io) {
  if (m_path.size() >= sizeof(sockaddr_un::sun_path)) {
    throw std::runtime_error("the control socket path " + m_path + " is too long for a socket");
  }
  ClearStaleSocket(io, m_path);
  const stream_protocol::endpoint endpoint(m_path);
  m_acceptor.open(endpoint.protocol());
  // The file is made owner-only as it is created, so there is no moment at which others could
  // connect. The io thread has not started yet, so nothing else creates files meanwhile.
  const mode_t previous = ::umask(0177);
  std::error_code error;
  m_acceptor.bind(endpoint, error);
  ::umask(previous);
  if (error) throw std::runtime_error("cannot create " + m_path + ": " + error.message());
  struct stat status {};
  if (::lstat(m_path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
    throw std::runtime_error("the control socket " + m_path + " vanished as it was made");
  }
  m_device = status.st_dev;
  m_inode = status.st_ino;
  m_acceptor.listen();
  AcceptNext();
}

// Stop() could throw only if cancelling the retry timer failed, which Asio's reactor never
// reports.
// NOLINTNEXTLINE(bugprone-exception-escape)
ControlListener::~ControlListener() {
  Stop();
  struct stat status {};
  if (::lstat(m_path.c_str(), &status) == 0 && status.st_dev == m_device &&
      status.st_ino == m_inode) {
    ::unlink(m_path.c_str());
  }
}

void ControlListener::Stop() {
  m_stopped = true;
  std::error_code ignored;
  m_acceptor.close(ignored);
  m_retryTimer.cancel();
}

void ControlListener::AcceptNext() {
  m_acceptor.async_accept([this](const std::error_code& error, stream_protocol::socket socket) {
    if (m_stopped) return;
    if (error) {
      // Out of file handles, say: the next try waits a moment instead of spinning.
      m_retryTimer.expires_after(std::chrono::milliseconds(200));
      m_retryTimer.async_wait([this](const std::error_code& timerError) {
        if (!timerError) AcceptNext();
      });
      return;
    }
    if (PeerIsOwner(socket)) {
      std::make_shared<Session>(std::move(socket), m_handler)->Start();
    } else {
      Log::Warn("control socket: a process of another user was turned away");
    }
    AcceptNext();
  });
}

}  // namespace orvane::server
