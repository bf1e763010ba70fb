/*
 * Sends one operator request line to the running server over its local stream socket and prints
 * the one-line reply. A reply after "ok " goes to `out` with exit code 0; anything else goes to
 * `error` with exit code 1. Replies are converted from Windows-1252 to UTF-8 before they are
 * printed.
 */
#include "server/app/ControlClient.h"

#include "core/util/Cp1252.h"

#include <chrono>

#include <asio/io_context.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

namespace orvane::server {
namespace {

constexpr std::chrono::seconds kPatience{10};
constexpr std::string_view kOkPrefix = "ok ";
constexpr std::string_view kErrorPrefix = "error ";

}  // namespace

int SendOperatorRequest(const std::string& socketPath, const OperatorRequest& request,
                        std::ostream& out, std::ostream& error) {
  using asio::local::stream_protocol;
  asio::io_context io;
  stream_protocol::socket socket(io);
  std::error_code failure;
  socket.connect(stream_protocol::endpoint(socketPath), failure);
  if (failure) {
    error << "Cannot reach the running server at " << socketPath << ": " << failure.message()
          << ". Is the server running, and does --db name the database it serves?\n";
    return 1;
  }
  const std::string line = WriteOperatorRequest(request);
  asio::streambuf answer;
  // The read is started from the write's handler, so it begins only after the whole request has
  // been sent.
  asio::async_write(socket, asio::buffer(line), [&](const std::error_code& written, std::size_t) {
    if (written) {
      failure = written;
      return;
    }
    asio::async_read_until(socket, answer, '\n',
                           [&](const std::error_code& read, std::size_t) { failure = read; });
  });
  // run_for returns once no handler is left or after ten seconds. A context that has not stopped
  // means the reply never came.
  io.run_for(kPatience);
  if (!io.stopped()) {
    error << "The server did not answer.\n";
    return 1;
  }
  std::string reply(asio::buffers_begin(answer.data()), asio::buffers_end(answer.data()));
  // A reply without its final newline is treated as no answer.
  if (failure || reply.empty() || reply.back() != '\n') {
    error << "The server did not answer.\n";
    return 1;
  }
  reply.pop_back();
  if (reply.starts_with(kOkPrefix)) {
    out << Cp1252ToUtf8(reply.substr(kOkPrefix.size())) << "\n";
    return 0;
  }
  // A reply with neither prefix is printed whole.
  error << Cp1252ToUtf8(reply.starts_with(kErrorPrefix) ? reply.substr(kErrorPrefix.size()) : reply)
        << "\n";
  return 1;
}

}  // namespace orvane::server
