#include "server/app/ServerLog.h"

#include <spdlog/async.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>

namespace orvane::server {
namespace {

constexpr const char* kLoggerName = "orvane-server";
// Room for the lines of a burst; past it the io thread waits rather than lose a line.
constexpr std::size_t kQueuedLines = 8192;

/// Lines gathered in memory and written to a file descriptor in one go.
class BufferedFdSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit BufferedFdSink(int fd) : m_fd(fd) {}
  ~BufferedFdSink() override { WriteOut(); }
  BufferedFdSink(const BufferedFdSink&) = delete;
  BufferedFdSink& operator=(const BufferedFdSink&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    // A large buffer would only delay what a reader sees; 64 KiB is many lines per write.
    constexpr std::size_t kWriteAt = 64 * 1024;
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    m_buffer.append(formatted.data(), formatted.data() + formatted.size());
    if (m_buffer.size() >= kWriteAt) WriteOut();
  }
  void flush_() override { WriteOut(); }

 private:
  void WriteOut() {
    std::size_t done = 0;
    while (done < m_buffer.size()) {
      const ssize_t written = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
      if (written < 0 && errno == EINTR) continue;
      // A closed or full log cannot be helped from here; the lines are given up, not retried
      // forever.
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    m_buffer.clear();
  }

  int m_fd;
  spdlog::memory_buf_t m_buffer;
};

}  // namespace

ServerLog::ServerLog(const std::string& level, int fd) {
  spdlog::sink_ptr sink;
  if (fd == STDERR_FILENO && ::isatty(fd)) {
    sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  } else {
    sink = std::make_shared<BufferedFdSink>(fd);
  }
  spdlog::init_thread_pool(kQueuedLines, 1);
  auto logger = std::make_shared<spdlog::async_logger>(
      kLoggerName, std::move(sink), spdlog::thread_pool(), spdlog::async_overflow_policy::block);
  logger->set_level(spdlog::level::from_str(level));
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(std::move(logger));
  spdlog::flush_every(std::chrono::seconds(1));
}

ServerLog::~ServerLog() {
  Flush();
  // Stops the flushing thread, then the logging thread once it has written every line queued.
  spdlog::shutdown();
  spdlog::set_default_logger(spdlog::stderr_color_mt(kLoggerName));
}

void ServerLog::Flush() {
  spdlog::default_logger()->flush();
}

}  // namespace orvane::server
