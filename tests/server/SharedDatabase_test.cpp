#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "server/ProgramRun.h"
#include "support/server/PostgresTestSchema.h"
#include "support/server/TemporaryFolder.h"
#include "support/server/TestClient.h"

namespace orvane::server {
namespace {

using testing::PostgresTestSchema;
using testing::RunProgram;
using testing::ServingProgram;
using testing::TemporaryFolder;
using testing::TestClient;

// The operator's way to several processes on one PostgreSQL database: the same [store] url in
// each process's config file, init once, then every command and every process on it.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PostgresTestSchema::ClusterUri().empty()) GTEST_SKIP() << PostgresTestSchema::kNoCluster;
    schema = std::make_unique<PostgresTestSchema>();
  }

  /// The config file of one process, with a control socket of its own in the test's folder.
  std::string Config(const std::string& name) {
    const std::string path = folder.File(name + ".toml");
    std::ofstream(path) << "control_socket = \"" << folder.File(name + ".control")
                        << "\"\n[store]\nurl = \"" << schema->Uri() << "\"\n";
    return path;
  }

  static std::string With(const std::string& config) { return " --config '" + config + "'"; }

  static std::string SignIn(TestClient& client, const std::string& user,
                            const std::string& password) {
    client.Request("Init");
    return client.Request("Login", "PC/" + user, password).RequestCC;
  }

  TemporaryFolder folder;
  std::unique_ptr<PostgresTestSchema> schema;
};

TEST_F(SharedDatabaseTest, InitFillsItOnceAndEveryProcessServesItsAccounts) {
  const std::string first = Config("first");
  const std::string second = Config("second");
  const auto created = RunProgram("init" + With(first));
  ASSERT_EQ(created.exitCode, 0) << created.output;
  EXPECT_NE(created.output.find("Admin  (Administrators)  password: "), std::string::npos);
  const auto again = RunProgram("init" + With(second));
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("has users already; init only fills an empty one"), std::string::npos)
      << again.output;
  ASSERT_EQ(RunProgram("user add carol --group Students" + With(first), "s3cret pass\\n").exitCode,
            0);

  ServingProgram one(folder.File("unused.db"), folder.File("first.log"), first);
  ServingProgram two(folder.File("unused.db"), folder.File("second.log"), second);
  ASSERT_NE(one.Port(), 0) << one.Log();
  ASSERT_NE(two.Port(), 0) << two.Log();
  EXPECT_NE(one.Log().find("serving PostgreSQL postgresql://"), std::string::npos) << one.Log();

  TestClient onFirst(one.Port());
  TestClient onSecond(two.Port());
  EXPECT_EQ(SignIn(onFirst, "carol", "s3cret pass"), "Status->LoginSuccess");
  EXPECT_EQ(SignIn(onSecond, "carol", "s3cret pass"), "Status->LoginSuccess");
  // An account added while both serve is known to both at once.
  ASSERT_EQ(RunProgram("user add dave --group Students" + With(second), "d4ve pass\\n").exitCode,
            0);
  TestClient dave(one.Port());
  EXPECT_EQ(SignIn(dave, "dave", "d4ve pass"), "Status->LoginSuccess");
  EXPECT_EQ(RunProgram("backup copy.db" + With(first)).exitCode, 1);
}

}  // namespace
}  // namespace orvane::server
