/*
 * Tests a Unix-domain control socket listener and SendOperatorRequest, the client call that talks
 * to it. The fixture creates a ControlListener on a temporary path with a handler that echoes each
 * line after "ok ", and runs its io_context on a thread of its own. On teardown the fixture posts
 * Stop onto that thread before joining. The listener cases check the socket's mode, that a regular
 * file or a symlink at the path is refused and left intact, and that a stale socket is replaced
 * while a live one is not. OperatorCommandsTest and OperatorUnlockTest instead drive a full
 * ServerHarness through its control socket and compare exit codes and reply text.
 */
#include "server/net/ControlListener.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "server/app/ControlClient.h"
#include "support/server/ServerHarness.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using ::testing::IsEmpty;
using testing::ServerHarness;
using testing::TemporaryFolder;

// A listener on its own io thread that answers every line with "ok " and the line.
class ControlListenerTest : public ::testing::Test {
 protected:
  // The listener is built before the thread starts, and the tests stat the path right after Start,
  // so the socket file is expected to exist once the constructor returns.
  void Start() {
    listener.emplace(io, path, [](std::string_view line) { return "ok " + std::string(line); });
    thread = std::thread([this] { io.run(); });
  }
  // Only a fixture whose Start ran has a joinable thread. Stop is posted so it runs on the io
  // thread. With no work guard, io.run and then join return only once Stop leaves io with nothing
  // pending.
  ~ControlListenerTest() override {
    if (thread.joinable()) {
      asio::post(io, [this] { listener->Stop(); });
      thread.join();
    }
  }

  // lstat reports a symlink as a link rather than as its target. If the call fails, status stays
  // zeroed, so the mode is 0 and neither S_ISSOCK nor S_ISLNK holds.
  static mode_t ModeOf(const std::string& file) {
    struct stat status {};
    ::lstat(file.c_str(), &status);
    return status.st_mode;
  }

  TemporaryFolder folder;
  std::string path = folder.File("exam.db.control");
  asio::io_context io;
  std::optional<ControlListener> listener;
  std::thread thread;
};

TEST_F(ControlListenerTest, TheSocketIsTheOwnersAloneAndAnswersHim) {
  Start();
  EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
  // The 0777 mask drops the file-type bits, so 0600 means read and write for the owner and nothing
  // for anyone else.
  EXPECT_EQ(ModeOf(path) & 0777, 0600);
  std::ostringstream out, error;
  EXPECT_EQ(
      SendOperatorRequest(
          path, {OperatorRequest::Action::Message, OperatorRequest::Target::User, "alice", "hi"},
          out, error),
      0)
      << error.str();
  // The request went out as one tab-separated line of action, target, name and text. The handler's
  // leading "ok " does not reach out.
  EXPECT_EQ(out.str(), "message\tuser\talice\thi\n");
}

TEST_F(ControlListenerTest, APathThatIsNoSocketIsLeftAsItIs) {
  const std::string target = folder.File("precious.txt");
  std::ofstream(target) << "keep me";
  // The first pass puts a regular file at the socket path; the second puts a symlink to target
  // there.
  for (const bool throughLink : {false, true}) {
    if (throughLink) {
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    } else {
      std::ofstream(path) << "keep me";
    }
    // The empty handler is never reached, because construction must throw before it serves
    // anything.
    EXPECT_THROW(ControlListener(io, path, {}), std::runtime_error) << throughLink;
    std::ifstream kept(target);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "keep me");
    // The link itself survives, which lstat in ModeOf tells apart from the file it points to.
    EXPECT_EQ(S_ISLNK(ModeOf(path)), throughLink);
    ::unlink(path.c_str());
  }
}

TEST_F(ControlListenerTest, AStaleSocketIsReplacedButALiveOneIsNot) {
  // A socket file no one listens on, as a server that was killed leaves it.
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most size - 1 bytes are copied, so the zeroed last byte keeps sun_path null-terminated.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);
  // Start succeeds over the stale file.
  Start();
  asio::io_context other;
  // A second listener on the same path throws while the first is live, and the first one's socket
  // file stays in place.
  EXPECT_THROW(ControlListener(other, path, {}), std::runtime_error);
  EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
}

// Nothing exists at this path, so the client reports failure with exit code 1 and writes its
// message to error rather than out.
TEST(ControlClientTest, SaysSoWhenNoServerRuns) {
  TemporaryFolder folder;
  std::ostringstream out, error;
  EXPECT_EQ(
      SendOperatorRequest(folder.File("none.control"),
                          {OperatorRequest::Action::Boot, OperatorRequest::Target::User, "bob", ""},
                          out, error),
      1);
  EXPECT_THAT(error.str(), ::testing::StartsWith("Cannot reach the running server"));
}

// The operator's requests through the running server's own socket.
class OperatorCommandsTest : public ::testing::Test {
 protected:
  // Joins out and error into one string, so a test checks the code and the whole printed reply
  // together.
  std::pair<int, std::string> Ask(OperatorRequest::Action action, OperatorRequest::Target target,
                                  const std::string& name, const std::string& text) {
    std::ostringstream out, error;
    const int code =
        SendOperatorRequest(harness.ControlSocketPath(), {action, target, name, text}, out, error);
    return {code, out.str() + error.str()};
  }

  ServerHarness harness;
  // Members initialize in declaration order, so harness exists before alice and bob sign in.
  std::unique_ptr<testing::TestClient> alice = harness.SignedIn("alice");
  std::unique_ptr<testing::TestClient> bob = harness.SignedIn("bob");
};

TEST_F(OperatorCommandsTest, MessagesReachTheTakersOfATestOrOneUser) {
  using enum OperatorRequest::Action;
  // Opening the test makes alice a taker of t-students. Bob opens none, so the test-wide message
  // reaches exactly one client.
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_EQ(Ask(Message, OperatorRequest::Target::Test, "t-students", "Pens down\r\nnow"),
            std::make_pair(0, std::string("Sent to 1 client.\n")));
  EXPECT_EQ(alice->NextLine(), "SysMessage [] Pens down\r\nnow");
  EXPECT_THAT(bob->Pending(), IsEmpty());

  // "BOB" reaches bob, so user names are matched regardless of case.
  EXPECT_EQ(Ask(Message, OperatorRequest::Target::User, "BOB", "Come to the front"),
            std::make_pair(0, std::string("Sent to 1 client.\n")));
  EXPECT_EQ(bob->NextLine(), "SysMessage [] Come to the front");
  EXPECT_EQ(Ask(Message, OperatorRequest::Target::Test, "t-admins", "Anyone?"),
            std::make_pair(1, std::string("No one taking test t-admins is connected.\n")));
  // A user who is not signed in yields exit code 1 and the reason.
  EXPECT_EQ(Ask(Message, OperatorRequest::Target::User, "root", "Anyone?"),
            std::make_pair(1, std::string("root is not signed in.\n")));
}

TEST_F(OperatorCommandsTest, BootPutsAUserOutOfHisTest) {
  using enum OperatorRequest::Action;
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_EQ(Ask(Boot, OperatorRequest::Target::User, "alice", "Phone out"),
            std::make_pair(0, std::string("Sent to 1 client.\n")));
  EXPECT_EQ(alice->NextLine(), "BootFromTest [] Phone out");
  // His test is closed: there is nothing left to save.
  EXPECT_EQ(alice->Request("Session->Save").RequestCC, "Error->Other");
  // Bob never opened a test, so there is nothing to boot him from.
  EXPECT_EQ(Ask(Boot, OperatorRequest::Target::User, "bob", ""),
            std::make_pair(1, std::string("bob is not taking a test.\n")));
}

// A scored test is no longer being taken, though it stays named on the connection.
TEST_F(OperatorCommandsTest, BootFindsNobodyOnceTheTestIsScored) {
  using enum OperatorRequest::Action;
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  // Scoring ends the test, so a boot afterwards finds no test in progress.
  ASSERT_EQ(alice->Request("TestScore", "t-students", "1/1").RequestCC, "Score->OK");
  EXPECT_EQ(Ask(Boot, OperatorRequest::Target::User, "alice", ""),
            std::make_pair(1, std::string("alice is not taking a test.\n")));
}

// The lock is in the running server's memory: only its control socket can lift it.
TEST(OperatorUnlockTest, ALockedOutUserSignsInAgainOnceTheOperatorUnlocksHim) {
  ServerConfig config;
  config.throttle = {0, 20, std::chrono::hours(1), std::chrono::hours(1)};
  ServerHarness harness(config);
  auto client = harness.Connect();
  EXPECT_EQ(client->Request("Login", "PC01/alice", "wrong").RequestCC, "Error->LoginFailed");
  // After one wrong password, even the right one is refused. Requiring find to equal 0 means the
  // reply parameter starts with the message.
  ASSERT_EQ(client->Request("Login", "PC01/alice", ServerHarness::kPassword)
                .RequestParam.find("Too many failed logins"),
            0u);

  auto unlock = [&](const std::string& name) {
    std::ostringstream out, error;
    const int code = SendOperatorRequest(
        harness.ControlSocketPath(),
        {OperatorRequest::Action::Unlock, OperatorRequest::Target::User, name, ""}, out, error);
    return std::make_pair(code, out.str() + error.str());
  };
  // The reply echoes the name as typed, yet it unlocks alice.
  EXPECT_EQ(unlock("ALICE"), std::make_pair(0, std::string("ALICE may sign in again.\n")));
  EXPECT_EQ(client->Request("Login", "PC01/alice", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
  // Unlocking a name that was not locked still exits 0 and clears its failure count.
  EXPECT_EQ(
      unlock("bob"),
      std::make_pair(0, std::string("bob was not locked; his failed logins are forgotten.\n")));
}

}  // namespace
}  // namespace orvane::server
