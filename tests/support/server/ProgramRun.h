#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs the built orvane-server as an operator does, from the shell or as a serving process.
namespace orvane::server::testing {

struct Outcome {
  int exitCode;
  std::string output;
};

// Runs a shell script in which $SERVER is the built program, with its output and errors.
inline Outcome RunShell(const std::string& script) {
  const std::string command = "SERVER='" ORVANE_SERVER_BINARY "'; " + script + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> buffer{};
  while (std::size_t count = fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), count);
  }
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Runs the program with `input` (a printf format, so "\\n" ends a line) on its standard input.
inline Outcome RunProgram(const std::string& arguments, const std::string& input = "") {
  return RunShell("printf '" + input + "' | \"$SERVER\" " + arguments);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// `orvane-server serve` on a free loopback port, its log in a file, until told to stop.
class ServingProgram {
 public:
  /// With `configPath`, the settings of that file apply too (a shared database, say).
  ServingProgram(const std::string& database, const std::string& logPath,
                 const std::string& configPath = "")
      : m_log(logPath) {
    std::vector<std::string> arguments{
        ORVANE_SERVER_BINARY, "serve", "--db", database, "--port", "0", "--log-level", "debug"};
    if (!configPath.empty()) arguments.insert(arguments.end(), {"--config", configPath});
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    m_started = posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    // The start-up line names the port once it listens; a server that dies says why instead.
    const std::regex listening(R"(serving .* on 127\.0\.0\.1:(\d+))");
    for (int attempt = 0; m_started && attempt < 1000 && m_port == 0; ++attempt) {
      std::smatch match;
      const std::string log = Log();
      if (std::regex_search(log, match, listening)) {
        m_port = static_cast<unsigned short>(std::stoi(match[1]));
      } else if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_started = false;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  ~ServingProgram() {
    if (m_started) Stop(SIGKILL);
  }
  ServingProgram(const ServingProgram&) = delete;
  ServingProgram& operator=(const ServingProgram&) = delete;

  // The port it listens on; 0 when it did not start.
  unsigned short Port() const { return m_port; }
  /// The serving process, to read what /proc says of it.
  pid_t Pid() const { return m_pid; }
  std::string Log() const { return ReadFile(m_log); }

  // Sends the signal and waits for the process; its exit code, or -1 when the signal ended it.
  int Stop(int signal) {
    if (!m_started) return -1;
    kill(m_pid, signal);
    waitpid(m_pid, &m_status, 0);
    m_started = false;
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
  }

 private:
  std::string m_log;
  pid_t m_pid = 0;
  int m_status = 0;
  bool m_started = false;
  unsigned short m_port = 0;
};

}  // namespace orvane::server::testing
