#include "server/app/ServerLog.h"

#include <spdlog/async.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "core/util/Cp1252.h"

namespace orvane::server {
namespace {

constexpr const char* kLoggerName = "orvane-server";
// Room for the lines of a burst; past it the io thread waits rather than lose a line.
constexpr std::size_t kQueuedLines = 8192;

// The log file's path and its file descriptor, when the log is a file.
int OpenLogFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0)
    throw std::runtime_error("cannot write the log " + path + ": " + std::strerror(errno));
  return fd;
}

// The log line's text as UTF-8: names come in Windows-1252, like everything inside the server.
spdlog::details::log_msg AsUtf8(const spdlog::details::log_msg& message, std::string& text) {
  text = Cp1252ToUtf8(std::string_view(message.payload.data(), message.payload.size()));
  spdlog::details::log_msg converted = message;
  converted.payload = spdlog::string_view_t(text.data(), text.size());
  return converted;
}

/// Lines gathered in memory and written to a file descriptor in one go.
class BufferedFdSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit BufferedFdSink(int fd, std::string path = {}) : m_fd(fd), m_path(std::move(path)) {}
  ~BufferedFdSink() override {
    WriteOut();
    if (!m_path.empty()) ::close(m_fd);
  }
  BufferedFdSink(const BufferedFdSink&) = delete;
  BufferedFdSink& operator=(const BufferedFdSink&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    // A large buffer would only delay what a reader sees; 64 KiB is many lines per write.
    constexpr std::size_t kWriteAt = 64 * 1024;
    spdlog::memory_buf_t formatted;
    std::string text;
    formatter_->format(AsUtf8(message, text), formatted);
    m_buffer.append(formatted.data(), formatted.data() + formatted.size());
    if (m_buffer.size() >= kWriteAt) WriteOut();
  }
  void flush_() override { WriteOut(); }

 public:
  /// Opens the file again under its name; the lines before go to the old one.
  std::string Reopen() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (m_path.empty()) return {};
    WriteOut();
    int fd = -1;
    try {
      fd = OpenLogFile(m_path);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    ::close(m_fd);
    m_fd = fd;
    return {};
  }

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
  std::string m_path;
  spdlog::memory_buf_t m_buffer;
};

/// A terminal's coloured lines, as UTF-8.
class Utf8TerminalSink : public spdlog::sinks::stderr_color_sink_mt {
 public:
  void log(const spdlog::details::log_msg& message) override {
    std::string text;
    spdlog::sinks::stderr_color_sink_mt::log(AsUtf8(message, text));
  }
};

// The file sink of the serving log, for Reopen.
std::shared_ptr<BufferedFdSink> g_fileSink;

void StartLogger(const std::string& level, spdlog::sink_ptr sink) {
  spdlog::init_thread_pool(kQueuedLines, 1);
  auto logger = std::make_shared<spdlog::async_logger>(
      kLoggerName, std::move(sink), spdlog::thread_pool(), spdlog::async_overflow_policy::block);
  logger->set_level(spdlog::level::from_str(level));
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(std::move(logger));
  spdlog::flush_every(std::chrono::seconds(1));
}

}  // namespace

ServerLog::ServerLog(const std::string& level, int fd) {
  spdlog::sink_ptr sink;
  if (fd == STDERR_FILENO && ::isatty(fd)) {
    sink = std::make_shared<Utf8TerminalSink>();
  } else {
    sink = std::make_shared<BufferedFdSink>(fd);
  }
  StartLogger(level, std::move(sink));
}

ServerLog::ServerLog(const std::string& level, const std::string& path) {
  g_fileSink = std::make_shared<BufferedFdSink>(OpenLogFile(path), path);
  StartLogger(level, g_fileSink);
}

std::string ServerLog::Reopen() {
  return g_fileSink ? g_fileSink->Reopen() : std::string();
}

ServerLog::~ServerLog() {
  Flush();
  // Stops the flushing thread, then the logging thread once it has written every line queued.
  spdlog::shutdown();
  g_fileSink.reset();
  spdlog::set_default_logger(spdlog::stderr_color_mt(kLoggerName));
}

void ServerLog::Flush() {
  spdlog::default_logger()->flush();
}

}  // namespace orvane::server
