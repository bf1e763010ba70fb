/*
 * Tests ServerConfig's default values, ReadFile on TOML files written to a temporary folder, and
 * the derived answers from OffersNtAuth, Storage, ControlSocketPath and StoreLocation::Describe.
 * ReadFile returns an empty string when it accepts a file and otherwise a message naming the line
 * and key, and the error cases show a refused file leaves the defaults in place.
 */
#include "server/config/ServerConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

class ServerConfigTest : public ::testing::Test {
 protected:
  // Writes the text to orvane.toml and reads it into the fixture's config, returning ReadFile's
  // message, which is empty when the file was accepted.
  std::string Read(const std::string& text) {
    const std::string path = folder.File("orvane.toml");
    std::ofstream(path) << text;
    return config.ReadFile(path);
  }

  testing::TemporaryFolder folder;
  ServerConfig config;
};

TEST_F(ServerConfigTest, DefaultsAreSafe) {
  EXPECT_EQ(config.bind, "127.0.0.1");
  EXPECT_EQ(config.port, 1222);
  EXPECT_EQ(config.database, "orvane.db");
  EXPECT_FALSE(config.useNtAuth);
  EXPECT_FALSE(config.registration);
  // Identity sign-in is off by default, so not even the loopback address is offered it.
  EXPECT_FALSE(config.OffersNtAuth(asio::ip::make_address("127.0.0.1")));
  EXPECT_FALSE(config.tls.enabled);
  EXPECT_EQ(config.tls.certificate, "/etc/orvane/server.crt");
  EXPECT_EQ(config.tls.privateKey, "/etc/orvane/server.key");
  // The password hash defaults are the lowest values the reader accepts, 19 MiB and 2 passes.
  EXPECT_EQ(config.passwordCost.memoryMiB, 19u);
  EXPECT_EQ(config.passwordCost.passes, 2u);
}

TEST_F(ServerConfigTest, EveryKeyIsRead) {
  // Every accepted key appears once, each with a value unlike its default, so each expectation
  // proves its key was read.
  ASSERT_EQ(Read(R"(
bind = "0.0.0.0"
port = 1300
database = "/srv/orvane/exam.db"
use_nt_auth = true
nt_auth_networks = ["10.20.0.0/16", "127.0.0.1"]
registration = true
registration_groups = ["Students", "Guests"]
idle_timeout = 300
max_connections = 50
max_gradebook_results = 200
max_unsent_bytes = 1000000
max_waiting_requests = 16
message_timeout = 20
unfinished_messages_before_login = 3
unfinished_bytes_before_login = 4096
unfinished_messages = 32
unfinished_bytes = 2000000
init_timeout = 10
login_timeout = 60
max_unauthenticated_per_address = 40
max_custom_score_length = 300
min_password_length = 12
password_hash_memory_mib = 64
password_hash_passes = 3
password_hash_threads = 3
login_free_failures = 5
login_free_failures_per_account = 50
chat_max_line_length = 400
chat_max_channels_per_user = 5
chat_max_members_per_channel = 60
log_level = "debug"
demo_dir = "/usr/share/orvane/demo"
control_socket = "/run/orvane/exam.control"

[store]
url = "postgresql://orvane@db.school.example/exams"

[tls]
enabled = true
certificate = "/srv/orvane/tls/exam.crt"
private_key = "/srv/orvane/tls/exam.key"
)"),
            "");
  EXPECT_EQ(config.bind, "0.0.0.0");
  EXPECT_EQ(config.port, 1300);
  EXPECT_EQ(config.database, "/srv/orvane/exam.db");
  EXPECT_TRUE(config.registration);
  EXPECT_EQ(config.registrationGroups, (std::vector<std::string>{"Students", "Guests"}));
  EXPECT_EQ(config.idleTimeout, std::chrono::seconds(300));
  EXPECT_EQ(config.maxConnections, 50u);
  EXPECT_EQ(config.maxGradebookResults, 200u);
  // The connection keys are written at the top level of the file but land in config.connection.
  const ConnectionLimits& limits = config.connection;
  EXPECT_EQ(limits.maxUnsentBytes, 1000000u);
  EXPECT_EQ(limits.maxWaitingRequests, 16u);
  EXPECT_EQ(limits.messageTimeout, std::chrono::seconds(20));
  EXPECT_EQ(limits.unfinishedMessagesBeforeLogin, 3u);
  EXPECT_EQ(limits.unfinishedBytesBeforeLogin, 4096u);
  EXPECT_EQ(limits.unfinishedMessages, 32u);
  EXPECT_EQ(limits.unfinishedBytes, 2000000u);
  EXPECT_EQ(limits.initTimeout, std::chrono::seconds(10));
  EXPECT_EQ(limits.loginTimeout, std::chrono::seconds(60));
  EXPECT_EQ(limits.maxUnauthenticatedPerAddress, 40u);
  EXPECT_EQ(config.maxCustomScoreLength, 300u);
  EXPECT_EQ(config.minPasswordLength, 12u);
  EXPECT_EQ(config.passwordCost.memoryMiB, 64u);
  EXPECT_EQ(config.passwordCost.passes, 3u);
  EXPECT_EQ(config.hashingThreads, 3u);
  // The login_free_failures keys land in config.throttle and the chat_ keys in config.chat;
  // password_hash_threads goes to hashingThreads, outside passwordCost.
  EXPECT_EQ(config.throttle.freeFailures, 5);
  EXPECT_EQ(config.throttle.freeFailuresPerAccount, 50);
  EXPECT_EQ(config.chat.maxLineLength, 400u);
  EXPECT_EQ(config.chat.maxChannelsPerClient, 5u);
  EXPECT_EQ(config.chat.maxMembersPerChannel, 60u);
  EXPECT_EQ(config.logLevel, "debug");
  EXPECT_EQ(config.demoDir, "/usr/share/orvane/demo");
  EXPECT_EQ(config.storeUrl, "postgresql://orvane@db.school.example/exams");
  // A [store] url makes the storage shared, and control_socket replaces the path ControlSocketPath
  // would otherwise derive.
  EXPECT_TRUE(config.Storage().Shared());
  EXPECT_EQ(config.ControlSocketPath(), "/run/orvane/exam.control");
  EXPECT_TRUE(config.tls.enabled);
  EXPECT_EQ(config.tls.certificate, "/srv/orvane/tls/exam.crt");
  EXPECT_EQ(config.tls.privateKey, "/srv/orvane/tls/exam.key");
  EXPECT_TRUE(config.OffersNtAuth(asio::ip::make_address("10.20.3.4")));
  EXPECT_TRUE(config.OffersNtAuth(asio::ip::make_address("127.0.0.1")));
  EXPECT_FALSE(config.OffersNtAuth(asio::ip::make_address("10.21.0.1")));
}

TEST_F(ServerConfigTest, NetworksAloneDoNotSwitchIdentitySignInOn) {
  // The networks only matter once use_nt_auth is true, so a range covering every IPv4 address
  // still offers nothing.
  ASSERT_EQ(Read("nt_auth_networks = [\"0.0.0.0/0\"]\n"), "");
  EXPECT_FALSE(config.OffersNtAuth(asio::ip::make_address("127.0.0.1")));
}

struct BadFile {
  const char* text;
  const char* complaint;
};

class ServerConfigErrorTest : public ServerConfigTest,
                              public ::testing::WithParamInterface<BadFile> {};

TEST_P(ServerConfigErrorTest, NamesTheFaultAndKeepsTheDefaults) {
  const std::string error = Read(GetParam().text);
  EXPECT_NE(error.find(GetParam().complaint), std::string::npos) << error;
  // Checked after every failure, including "port = 70000", so a refused value is never left in the
  // config.
  EXPECT_FALSE(config.useNtAuth);
  EXPECT_EQ(config.port, 1222);
}

// The complaint is matched as a substring, so a case may give only the part that matters, such as
// the bad range, or only the file name when TOML cannot parse "port =" with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Files, ServerConfigErrorTest,
    ::testing::Values(
        BadFile{"prot = 1300\n", "line 1: unknown key 'prot'"},
        BadFile{"port = \"1300\"\n", "line 1: 'port' must be a whole number"},
        // The commonest mistake: a text without its quotes, which TOML reads as a bad number.
        BadFile{"port = 1222\nbind = 0.0.0.0\n",
                "line 2: 'bind' must be written in double quotes if it is a text, as "
                "bind = \"0.0.0.0\""},
        BadFile{"database = /var/lib/orvane/orvane.db # the exam\n",
                "line 1: 'database' must be written in double quotes if it is a text, as "
                "database = \"/var/lib/orvane/orvane.db\""},
        BadFile{"registration_groups = [\"\xC3\x89l\xC4\x9Bves\"]\n",
                "'registration_groups': the character '\xC4\x9B' (U+011B) has no Windows-1252 "
                "form"},
        BadFile{"port = 70000\n", "'port' must be 0 to 65535"},
        BadFile{"use_nt_auth = \"yes\"\n", "'use_nt_auth' must be true or false"},
        BadFile{"nt_auth_networks = [\"10.0.0.0/40\"]\n", "10.0.0.0/40"},
        BadFile{"registration_groups = \"Students\"\n", "list of texts"},
        BadFile{"log_level = \"loud\"\n", "'log_level' is not a level"},
        // A limit of nothing would shut the chat, not limit it.
        BadFile{"chat_max_members_per_channel = 0\n",
                "'chat_max_members_per_channel' must be at least 1"},
        BadFile{"chat_max_line_length = -5\n", "'chat_max_line_length' must be at least 1"},
        BadFile{"max_gradebook_results = 0\n", "'max_gradebook_results' must be at least 1"},
        BadFile{"login_free_failures = 5000\n", "'login_free_failures' may be at most 1000"},
        BadFile{"login_timeout = -1\n", "'login_timeout' may not be negative"},
        BadFile{"unfinished_messages = 0\n", "'unfinished_messages' must be at least 1"},
        // Below OWASP's least cost a stolen database gives its passwords up too cheaply.
        BadFile{"password_hash_memory_mib = 8\n",
                "'password_hash_memory_mib' must be 19 to 4096 (MiB; OWASP's least is 19)"},
        BadFile{"password_hash_passes = 1\n",
                "'password_hash_passes' must be 2 to 20 (OWASP's least is 2)"},
        BadFile{"password_hash_threads = 0\n", "'password_hash_threads' must be 1 to 256"},
        BadFile{"tls = true\n", "'tls' must be a table"},
        BadFile{"[store]\nurl = \"/srv/orvane/exam.db\"\n",
                "'store.url' must be a PostgreSQL URL, as postgresql://host/database"},
        BadFile{"[store]\nhost = \"db\"\n", "unknown key 'store.host'"},
        BadFile{"[tls]\nenabled = \"yes\"\n", "line 2: 'tls.enabled' must be true or false"},
        BadFile{"[tls]\ncertificate = 7\n",
                "line 2: 'tls.certificate' must be a text in double quotes"},
        BadFile{"[tls]\nkey = \"/etc/orvane/server.key\"\n", "unknown key 'tls.key'"},
        BadFile{"port = \n", "orvane.toml"}));

// Two processes on one shared database, each on a port of its own, must not take each other's
// control socket; one on a SQLite file keeps it beside the file.
TEST_F(ServerConfigTest, TheControlSocketIsBesideTheFileOrOnePerPort) {
  // With a SQLite file the socket is the database path plus ".control"; once storeUrl is set the
  // database path is not used and the name carries the port instead, 1223 here.
  config.database = "/srv/orvane/exam.db";
  EXPECT_EQ(config.ControlSocketPath(), "/srv/orvane/exam.db.control");
  config.storeUrl = "postgresql:///exams";
  config.port = 1223;
  EXPECT_EQ(config.ControlSocketPath(), "orvane-server-1223.control");
}

TEST(StoreLocationTest, ADescriptionLeavesThePasswordOut) {
  // The password in a URL's user part and a password query parameter are both replaced by ***; a
  // plain file path comes back unchanged.
  EXPECT_EQ((StoreLocation{"exam.db", ""}).Describe(), "exam.db");
  EXPECT_EQ((StoreLocation{"", "postgresql://orvane:s3cret@db/exams"}).Describe(),
            "PostgreSQL postgresql://orvane:***@db/exams");
  EXPECT_EQ((StoreLocation{"", "postgresql:///exams?host=/run/pg&password=s3cret"}).Describe(),
            "PostgreSQL postgresql:///exams?host=/run/pg&password=***");
}

TEST_F(ServerConfigTest, GroupNamesAreKeptAsTheClientSendsThem) {
  // "Élèves" typed in a UTF-8 editor, compared in Windows-1252.
  EXPECT_EQ(Read("registration_groups = [\"\xC3\x89l\xC3\xA8ves\"]\n"), "");
  // Each two-byte UTF-8 sequence in the file becomes one byte in the stored name.
  EXPECT_EQ(config.registrationGroups, std::vector<std::string>{"\xC9l\xE8ves"});
}

TEST_F(ServerConfigTest, MissingFileIsAnError) {
  // A missing file is not read as an empty one: ReadFile returns a message.
  EXPECT_NE(config.ReadFile(folder.File("absent.toml")), "");
}

}  // namespace
}  // namespace orvane::server
