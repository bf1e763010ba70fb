// The real server while it is attacked from every side at once: takers sign in, take the demo
// arithmetic test, fetch a picture and score, while other connections send 100,000 mutated
// frames, trickle a byte a second, ask for pictures and never read, and open and drop 2,000
// connections. Every taker scores, the server serves a new client afterwards, and its peak
// resident memory stays within what its connection limits allow. The takers' reply latency is
// printed, never asserted.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include "core/transport/Commands.h"
#include "core/transport/NetData.h"
#include "server/app/DemoDatabase.h"
#include "server/config/ServerConfig.h"
#include "server/net/Connection.h"
#include "server/security/PasswordHasher.h"
#include "server/store/SqliteStore.h"
#include "support/server/ProgramRun.h"
#include "support/server/TemporaryFolder.h"
#include "support/server/TestClient.h"

namespace orvane::server {
namespace {

using testing::ServingProgram;
using testing::TemporaryFolder;
using testing::TestClient;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kMutatedFrames = 100000;
constexpr int kMutators = 4;  // the first half sign in first, so their frames reach the handlers
constexpr int kDroppedConnections = 2000;
constexpr int kTricklers = 20;
constexpr int kNeverReaders = 2;
constexpr const char* kTest = "demo-arithmetic";
constexpr const char* kPicture = "compass.png";
constexpr const char* kPictureFile = ORVANE_SOURCE_DIR "/demo/pictures/compass.png";
// How long anything here waits for the server: long enough that only a hang misses it.
constexpr std::chrono::seconds kHangDeadline{60};
// The added accounts' password; the demo's own accounts have the generated ones it prints.
constexpr const char* kPassword = "abuse-test-password";

// The most the server may hold at its peak, from what its default limits allow:
constexpr std::size_t kMiB = 1024 * 1024;
constexpr ConnectionLimits kLimits{};
// the program itself with its SQLite cache and log;
constexpr std::size_t kProgramBytes = 48 * kMiB;
// two password hashes at once, one on each thread of the hashing pool;
constexpr std::size_t kHashingBytes = 2 * crypto_pwhash_MEMLIMIT_INTERACTIVE;
// each never-reading client owed replies up to its send limit, and one more (a picture of the
// demo's, far below 1 MiB) before it is closed;
constexpr std::size_t kOwedBytes = kNeverReaders * (kLimits.maxUnsentBytes + kMiB);
// every other connection at most its grown read buffer and what it may leave unfinished (a
// signed-in mutator leaves no more than it sends: far less than its budget);
constexpr std::size_t kOpenConnections = 200;
constexpr std::size_t kPerConnectionBytes =
    kOpenConnections * (Connection::kLargeReadBuffer + kLimits.unfinishedBytesBeforeLogin);
constexpr std::size_t kMutatedBytes = kMutatedFrames * 512;
constexpr std::size_t kServerRssBound =
    kProgramBytes + kHashingBytes + kOwedBytes + kPerConnectionBytes + kMutatedBytes;
// Under AddressSanitizer freed memory waits in a quarantine and every block carries shadow and
// redzones: hundreds of MiB that are the checker's, not the server's. There the bound is not
// checked; everything else is.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecksMemory = false;
#else
constexpr bool kChecksMemory = true;
#endif

// Whatever a NetData frames for the messages, in the order they would go out.
class FrameRecorder : public PacketSink {
 public:
  FrameRecorder() { m_netData.SetNetObj(this); }
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  std::vector<std::string> Frame(std::string_view code, std::string_view param,
                                 std::string_view data) {
    m_frames.clear();
    m_netData.SendData(code, param, data);
    for (std::size_t sent = 0; sent < m_frames.size(); ++sent) m_netData.SendNextChunk("");
    return m_frames;
  }
  void Send(std::string_view frame) override { m_frames.emplace_back(frame); }

 private:
  std::vector<std::string> m_frames;
  NetData m_netData{"c"};
};

std::string Joined(const std::vector<std::string>& frames) {
  std::string bytes;
  for (const std::string& frame : frames) bytes += frame;
  return bytes;
}

// The reports of the arithmetic test answered right, as the client sends them, and its score.
const std::vector<std::array<std::string, 3>>& RightAnswers() {
  static const std::vector<std::array<std::string, 3>> reports{
      {kQuestionProgressCommand, "1", "What is 2 + 3?|5|True|1/1|add|0|False"},
      {kQuestionProgressCommand, "2", "What is 6 x 7?|42|True|1/1|multiply|0|False"},
      {kQuestionProgressCommand, "3", "What is 10 - 4?|6|True|1/1|subtract|0|False"},
      {kQuestionProgressCommand, "4",
       "Type the number that comes after 99.|100|True|2/2|typed|0|False"},
      {kTestStateCommand, "Correct #4", ""},
  };
  return reports;
}
constexpr const char* kRightScore = "5/5";

// The frames mutations start from: requests of every kind a signed-in client sends, one of
// several frames among them.
std::vector<std::string> SampleFrames() {
  FrameRecorder recorder;
  std::vector<std::string> frames;
  const auto add = [&](std::string_view code, std::string_view param, std::string_view data) {
    for (std::string& frame : recorder.Frame(code, param, data)) frames.push_back(std::move(frame));
  };
  add(kInitCommand, "", "");
  add(kNoopCommand, "", "");
  add(kTestListCommand, "", "");
  add(kGetTestCommand, kTest, "");
  for (const auto& report : RightAnswers()) add(report[0], report[1], report[2]);
  add(kGetImageCommand, kPicture, "");
  add(kCancelDataCommand, kGetImageCommand, "");
  add(kVariableChangeCommand, "SCORE", "41");
  add(kSessionSaveCommand, "", "");
  add(kTestScoreCommand, kTest, kRightScore);
  add(kTestScoreCustomCommand, kTest, std::string(3000, 'c'));
  add(kChatDataCommand, "Lobby", "hello");
  add(kGradebookSearchCommand, "", "1/1/2000|12/31/2099|");
  add("NoSuchCommand", "x", "y");
  return frames;
}

// One mutated frame of the samples: bits flipped, bytes overwritten, cut short, numbers made
// huge or negative, sent twice, pure noise, or left whole so the stream keeps changing state.
std::string Mutated(const std::vector<std::string>& samples, std::mt19937& random) {
  const auto below = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  std::string frame = samples[below(samples.size())];
  switch (below(7)) {
    case 0:
      for (std::size_t flips = 1 + below(4); flips > 0; --flips)
        frame[below(frame.size())] ^= static_cast<char>(1 << below(8));
      break;
    case 1:
      for (std::size_t at = below(frame.size()), n = 1 + below(16); n > 0 && at < frame.size();
           --n, ++at)
        frame[at] = static_cast<char>(below(256));
      break;
    case 2:
      frame.resize(below(frame.size()));
      break;
    case 3: {
      static const char* const kNumbers[] = {
          "0",          "-1",          "2147483647",          "99999999999",
          "4294967296", "-2147483648", "00000000000000000001"};
      const std::size_t digit = frame.find_first_of("0123456789", below(frame.size()));
      if (digit == std::string::npos) break;
      const std::size_t end = frame.find_first_not_of("0123456789", digit);
      frame.replace(digit, end == std::string::npos ? std::string::npos : end - digit,
                    kNumbers[below(std::size(kNumbers))]);
      break;
    }
    case 4:
      frame += frame;
      break;
    case 5:
      frame.resize(1 + below(300));
      for (char& byte : frame) byte = static_cast<char>(below(256));
      break;
    default:
      break;
  }
  return frame;
}

// A loopback connection for the attackers: writes, reads what has come, and tells when the
// server has closed it. Nothing it does waits longer than kHangDeadline, so a server that
// stopped reading fails the test instead of hanging it.
class AttackConnection {
 public:
  explicit AttackConnection(unsigned short port) : m_socket(m_io) {
    std::error_code error;
    m_socket.connect({asio::ip::make_address("127.0.0.1"), port}, error);
    if (!error) m_socket.non_blocking(true, error);
    m_open = !error;
  }

  bool Open() const { return m_open; }

  bool Write(std::string_view bytes) {
    const auto deadline = Clock::now() + kHangDeadline;
    while (m_open && !bytes.empty()) {
      std::error_code error;
      const std::size_t written = m_socket.write_some(asio::buffer(bytes), error);
      bytes.remove_prefix(written);
      if (error == asio::error::would_block && Clock::now() < deadline) {
        Wait(POLLOUT, 100ms);
      } else if (error) {
        m_open = false;
      }
    }
    return m_open;
  }

  // Reads whatever has arrived, waiting at most `wait` for the first bytes, and keeps the
  // bytes in `into` when given; false once closed.
  bool Drain(std::chrono::milliseconds wait = 0ms, std::string* into = nullptr) {
    while (m_open && Wait(POLLIN, wait)) {
      std::error_code error;
      const std::size_t count = m_socket.read_some(asio::buffer(m_buffer), error);
      if (error) m_open = false;
      if (into != nullptr) into->append(m_buffer, count);
      wait = 0ms;
    }
    return m_open;
  }

  // Sends the greeting and the sign-in; true once the server has said the sign-in succeeded.
  bool SignIn(const std::string& user) {
    FrameRecorder recorder;
    Write(Joined(recorder.Frame(kInitCommand, "", "")) +
          Joined(recorder.Frame(kLoginCommand, "PC/" + user, kPassword)));
    std::string answers;
    const auto deadline = Clock::now() + kHangDeadline;
    while (answers.find(kLoginSuccessCommand) == std::string::npos && Clock::now() < deadline &&
           Drain(100ms, &answers)) {
    }
    return answers.find(kLoginSuccessCommand) != std::string::npos;
  }

  // Waits until the server closes the connection, reading what it still sends.
  bool WaitForClose() {
    const auto deadline = Clock::now() + kHangDeadline;
    while (m_open && Clock::now() < deadline) Drain(100ms);
    return !m_open;
  }

  // Drops the connection with a reset instead of an orderly close.
  void Reset() {
    std::error_code ignored;
    m_socket.set_option(asio::socket_base::linger(true, 0), ignored);
    m_socket.close(ignored);
    m_open = false;
  }

 private:
  bool Wait(short events, std::chrono::milliseconds wait) {
    pollfd ready{m_socket.native_handle(), events, 0};
    return poll(&ready, 1, static_cast<int>(wait.count())) > 0;
  }

  asio::io_context m_io;
  asio::ip::tcp::socket m_socket;
  char m_buffer[65536];
  bool m_open = false;
};

// What one well-behaved taker saw.
struct TakerRecord {
  std::vector<std::string> faults;
  std::map<std::string, std::vector<double>> latenciesMs;  // by request
  int rounds = 0;
};

// The code of the next message, waiting for it as long as only a hang takes.
std::string Answer(TestClient& client) {
  for (auto waited = 0s; waited < kHangDeadline; waited += TestClient::kPatience) {
    if (std::optional<CommandMessage> message = client.Next()) return message->RequestCC;
  }
  return "(no reply)";
}

// Signs in once, then takes the test again and again, a round every 100 ms, until told to stop
// (at least once): the test, the right answers, the picture, the score.
void TakeTests(unsigned short port, const std::string& user, const std::string& password,
               const std::atomic<bool>& stop, TakerRecord& record) {
  TestClient client(port);
  const auto timed = [&](std::string_view code, std::string_view param, std::string_view data,
                         std::string_view expected) {
    const auto start = Clock::now();
    client.Post(code, param, data);
    const std::string answer = Answer(client);
    record.latenciesMs[std::string(code)].push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (answer != expected)
      record.faults.push_back(user + ": " + std::string(code) + " got '" + answer + "'");
    return answer == expected;
  };
  if (!timed(kInitCommand, "", "", kInitEchoCommand) ||
      !timed(kLoginCommand, "PC/" + user, password, kLoginSuccessCommand))
    return;
  do {
    if (!timed(kGetTestCommand, kTest, "", kTestDataCommand)) return;
    for (const auto& report : RightAnswers()) client.Post(report[0], report[1], report[2]);
    if (!timed(kGetImageCommand, kPicture, "", kImageDataCommand) ||
        !timed(kTestScoreCommand, kTest, kRightScore, kScoreOkCommand))
      return;
    ++record.rounds;
    std::this_thread::sleep_for(100ms);
  } while (!stop);
}

// Sends its share of mutated frames in small batches, reading what comes back, and connects
// again whenever the server closes the connection. One with a user signs in again on its first
// few connections only: the server closes it often, and each sign-in costs a password hash.
void SendMutatedFrames(unsigned short port, int share, unsigned seed, const std::string& user,
                       std::atomic<int>& reconnects) {
  constexpr int kSignIns = 10;
  const std::vector<std::string> samples = SampleFrames();
  std::mt19937 random(seed);
  std::unique_ptr<AttackConnection> connection;
  int signIns = 0;
  for (int sent = 0; sent < share;) {
    if (!connection || !connection->Open()) {
      if (connection) ++reconnects;
      connection = std::make_unique<AttackConnection>(port);
      if (!user.empty() && signIns++ < kSignIns) connection->SignIn(user);
    }
    std::string batch;
    const int count = std::min(20, share - sent);
    for (int n = 0; n < count; ++n) batch += Mutated(samples, random);
    if (connection->Write(batch) && connection->Drain()) sent += count;
  }
}

// Signs in, asks for the picture again and again without ever reading, more than the send limit
// holds, and stops once the server has closed it.
void AskAndNeverRead(unsigned short port, const std::string& user, bool& closed) {
  AttackConnection connection(port);
  ASSERT_TRUE(connection.SignIn(user));
  FrameRecorder recorder;
  std::string requests;
  for (int n = 0; n < 100; ++n) requests += Joined(recorder.Frame(kGetImageCommand, kPicture, ""));
  const std::size_t enough =
      kLimits.maxUnsentBytes / std::filesystem::file_size(kPictureFile) + 1000;
  for (std::size_t asked = 0; asked < enough && connection.Write(requests); asked += 100) {
  }
  closed = connection.WaitForClose();
}

// Opens connections and drops them: at once, after half a greeting, or with a reset.
void OpenAndDrop(unsigned short port, int count, std::atomic<int>& opened) {
  FrameRecorder recorder;
  const std::string greeting = Joined(recorder.Frame(kInitCommand, "", ""));
  for (int n = 0; n < count; ++n) {
    AttackConnection connection(port);
    if (connection.Open()) ++opened;
    if (n % 3 == 1) connection.Write(greeting.substr(0, greeting.size() / 2));
    if (n % 3 == 2) connection.Reset();
  }
}

// Keeps its connections each sending a greeting and a sign-in a byte a second, opening a new
// one whenever the server closes one, until told to stop.
void Trickle(unsigned short port, const std::atomic<bool>& stop, std::atomic<int>& reopened) {
  FrameRecorder recorder;
  const std::string bytes = Joined(recorder.Frame(kInitCommand, "", "")) +
                            Joined(recorder.Frame(kLoginCommand, "PC/nobody", "not-it"));
  std::vector<std::unique_ptr<AttackConnection>> connections;
  std::vector<std::size_t> next(kTricklers, 0);
  for (int n = 0; n < kTricklers; ++n)
    connections.push_back(std::make_unique<AttackConnection>(port));
  while (!stop) {
    for (int n = 0; n < kTricklers; ++n) {
      if (!connections[n]->Write(bytes.substr(next[n]++ % bytes.size(), 1)) ||
          !connections[n]->Drain()) {
        connections[n] = std::make_unique<AttackConnection>(port);
        next[n] = 0;
        ++reopened;
      }
    }
    for (int tick = 0; tick < 10 && !stop; ++tick) std::this_thread::sleep_for(100ms);
  }
}

// The peak resident memory of a process, in bytes, from /proc.
std::size_t PeakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// The demo database with its generated passwords, and accounts of our own for the takers and
// the attackers that sign in.
std::map<std::string, std::string> MakeDatabase(const std::string& path,
                                                const std::vector<std::string>& ownAccounts) {
  std::ostringstream out, errors;
  EXPECT_EQ(DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", path, out, errors), 0) << errors.str();
  std::map<std::string, std::string> passwords;
  static const std::regex account(R"(\n\s+(\S+)\s+\(.*\)\s+password:\s+(\S+))");
  const std::string printed = "\n" + out.str();
  for (auto match = std::sregex_iterator(printed.begin(), printed.end(), account);
       match != std::sregex_iterator(); ++match)
    passwords[(*match)[1]] = (*match)[2];
  SqliteStore store(path);
  const std::string hash = *PasswordHasher::Hash(kPassword);
  for (const std::string& name : ownAccounts) {
    store.AddUser({name, name, "Students", hash});
    passwords[name] = kPassword;
  }
  return passwords;
}

TEST(AbuseUnderLoadTest, TakersScoreAndTheServerStaysWithinItsMemoryWhileAttacked) {
  TemporaryFolder folder;
  const std::vector<std::string> takers{"student1", "student2", "taker3",
                                        "taker4",   "taker5",   "taker6"};
  const std::vector<std::string> mutators{"mutator1", "mutator2"};
  const std::vector<std::string> readers{"reader1", "reader2"};
  std::vector<std::string> ownAccounts{"taker3", "taker4", "taker5", "taker6"};
  ownAccounts.insert(ownAccounts.end(), mutators.begin(), mutators.end());
  ownAccounts.insert(ownAccounts.end(), readers.begin(), readers.end());
  const std::string database = folder.File("demo.db");
  const std::map<std::string, std::string> passwords = MakeDatabase(database, ownAccounts);
  for (const std::string& taker : takers) ASSERT_TRUE(passwords.contains(taker)) << taker;

  ServingProgram server(database, folder.File("server.log"));
  ASSERT_NE(server.Port(), 0) << server.Log();
  const unsigned short port = server.Port();
  const auto started = Clock::now();

  std::atomic<bool> attacksDone{false}, trickleDone{false};
  std::atomic<int> mutatorReconnects{0}, opened{0}, trickleReopened{0};
  std::vector<std::thread> attackers;
  for (int n = 0; n < kMutators; ++n) {
    const std::string user = n < kMutators / 2 ? mutators[n] : "";
    attackers.emplace_back(SendMutatedFrames, port, kMutatedFrames / kMutators, 1000u + n, user,
                           std::ref(mutatorReconnects));
  }
  bool readerClosed[kNeverReaders] = {};
  for (int n = 0; n < kNeverReaders; ++n)
    attackers.emplace_back(AskAndNeverRead, port, readers[n], std::ref(readerClosed[n]));
  for (int n = 0; n < 2; ++n)
    attackers.emplace_back(OpenAndDrop, port, kDroppedConnections / 2, std::ref(opened));
  std::thread trickle(Trickle, port, std::cref(trickleDone), std::ref(trickleReopened));

  std::vector<TakerRecord> records(takers.size());
  std::vector<std::thread> takerThreads;
  for (std::size_t n = 0; n < takers.size(); ++n)
    takerThreads.emplace_back(TakeTests, port, takers[n], passwords.at(takers[n]),
                              std::cref(attacksDone), std::ref(records[n]));

  for (std::thread& attacker : attackers) attacker.join();
  attacksDone = true;
  for (std::thread& taker : takerThreads) taker.join();
  trickleDone = true;
  trickle.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::map<std::string, std::vector<double>> latencies;
  int rounds = 0;
  for (const TakerRecord& record : records) {
    for (const std::string& fault : record.faults) ADD_FAILURE() << fault;
    EXPECT_GT(record.rounds, 0);
    for (const auto& [code, each] : record.latenciesMs) {
      latencies[code].insert(latencies[code].end(), each.begin(), each.end());
      latencies["(all)"].insert(latencies["(all)"].end(), each.begin(), each.end());
    }
    rounds += record.rounds;
  }
  for (int n = 0; n < kNeverReaders; ++n)
    EXPECT_TRUE(readerClosed[n]) << readers[n] << " owed more than the send limit and stayed open";
  EXPECT_EQ(opened.load(), kDroppedConnections);

  // Still serving: a new client signs in and takes the test.
  TestClient fresh(port);
  EXPECT_EQ(fresh.Request(kInitCommand).RequestCC, kInitEchoCommand);
  EXPECT_EQ(fresh.Request(kLoginCommand, "PC/taker3", kPassword).RequestCC, kLoginSuccessCommand);
  EXPECT_EQ(fresh.Request(kGetTestCommand, kTest).RequestCC, kTestDataCommand);

  const std::size_t peak = PeakResidentBytes(server.Pid());
  EXPECT_EQ(waitpid(server.Pid(), nullptr, WNOHANG), 0) << "the server ended";
  EXPECT_GT(peak, 0u);
  if (kChecksMemory) {
    EXPECT_LT(peak, kServerRssBound);
  }

  std::cout << "attack over in " << seconds << " s: " << kMutatedFrames << " mutated frames ("
            << mutatorReconnects.load() << " reconnections), " << opened.load()
            << " connections dropped, " << trickleReopened.load()
            << " trickling connections closed by the server\n"
            << "takers: " << rounds << " tests scored; reply latency in ms:\n";
  for (const auto& [code, each] : latencies) {
    std::cout << "  " << code << ": " << each.size() << " requests, p50 " << Percentile(each, 0.5)
              << " p99 " << Percentile(each, 0.99) << " max " << Percentile(each, 1.0) << "\n";
  }
  std::cout << "server peak RSS " << peak / kMiB << " MiB (bound " << kServerRssBound / kMiB
            << " MiB)\n";
  RecordProperty("takerLatencyP99Ms", std::to_string(Percentile(latencies["(all)"], 0.99)));
  RecordProperty("serverPeakRssMiB", std::to_string(peak / kMiB));
  if (HasFailure()) {
    const std::string log = server.Log();
    std::cout << "server log, last part:\n"
              << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  }
}

}  // namespace
}  // namespace orvane::server
