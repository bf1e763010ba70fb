/*
 * Checks that a ServerLog, built from a level name and an open file descriptor, sends spdlog's
 * global logging calls into that file, drops lines below its level, and leaves every line written
 * once it is destroyed. The fixture opens server.log in a temporary folder, gives its descriptor
 * to each ServerLog, and reads the whole file back through Written().
 */
#include "server/app/ServerLog.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ServerLogTest : public ::testing::Test {
 protected:
  // The file is opened write-only and created with owner-only mode 0600; ServerLog is handed just
  // the number, and the fixture closes it only after the log object is gone.
  ServerLogTest() : m_fd(::open(m_folder.File("server.log").c_str(), O_WRONLY | O_CREAT, 0600)) {}
  ~ServerLogTest() override { ::close(m_fd); }

  std::string Written() const {
    std::ifstream file(m_folder.File("server.log"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  testing::TemporaryFolder m_folder;
  int m_fd;
};

TEST_F(ServerLogTest, EveryLineIsWrittenInOrderWhenTheLogGoes) {
  constexpr int kLines = 20000;  // more than the queue and the write buffer hold
  {
    const ServerLog log("info", m_fd);
    for (int line = 0; line < kLines; ++line) spdlog::info("line {}", line);
    spdlog::debug("below the level");
  }
  const std::string written = Written();
  std::size_t at = 0;
  for (int line = 0; line < kLines; ++line) {
    // Searching on from the previous match fails the test both when a line is lost and when two
    // lines swap, since a line found earlier would sit before at.
    const std::size_t next = written.find("line " + std::to_string(line) + "\n", at);
    ASSERT_NE(next, std::string::npos) << "line " << line << " is missing or out of order";
    at = next;
  }
  EXPECT_THAT(written, Not(HasSubstr("below the level")));
  // Logging goes on to standard error afterwards, not to a logger that is gone.
  spdlog::info("after the log went");
}

TEST_F(ServerLogTest, LinesComeOutWhileTheServerRuns) {
  const ServerLog log("info", m_fd);
  spdlog::info("a quiet line");
  spdlog::warn("a warning");
  // Lines need not be in the file when the logging call returns, so the test polls for up to ten
  // seconds; it waits for the warning because that was logged last.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Written().find("a warning") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string written = Written();
  ASSERT_THAT(written, HasSubstr("a warning"));
  EXPECT_LT(written.find("a quiet line"), written.find("a warning"));
}

}  // namespace
}  // namespace orvane::server
