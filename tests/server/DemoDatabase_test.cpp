/*
 * Tests that DemoDatabase::Ensure builds a database from a demo folder, prints each new account
 * with a freshly made password, and leaves an existing database as it is. When creation fails, it
 * must also leave no database behind. The first test feeds the printed passwords into a served
 * connection to check group permissions and the tests a student is offered. The second test writes
 * a description with a broken account into a temporary folder.
 */
#include "server/app/DemoDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;
using testing::TemporaryFolder;

// The name and password of every account line the creation printed.
std::map<std::string, std::string> PrintedAccounts(const std::string& output) {
  std::map<std::string, std::string> accounts;
  // Matches an account line such as "  admin  (Admins)  password: abc", with two spaces before
  // each part; capture 1 is the name, 2 the group (unused) and 3 the password.
  const std::regex line(R"(^  (\S+)  \((\S+)\)  password: (\S+)$)");
  std::istringstream lines(output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    // Headings and other output do not match and are skipped; a name printed twice keeps its last
    // password.
    if (std::regex_match(text, match, line)) accounts[match[1]] = match[3];
  }
  return accounts;
}

TEST(DemoDatabaseTest, CreatesAccountsWithFreshPasswordsAndListsTheDemoTests) {
  TemporaryFolder folder;
  const std::string database = folder.File("demo.db");
  std::ostringstream out, error;
  ASSERT_EQ(DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", database, out, error), 0)
      << error.str();
  auto accounts = PrintedAccounts(out.str());
  ASSERT_EQ(accounts.size(), 3u) << out.str();

  // Another database gets other passwords: none is built in.
  std::ostringstream otherOut;
  ASSERT_EQ(
      DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", folder.File("other.db"), otherOut, error), 0);
  // Two databases created from the same demo folder get different passwords, so a password cannot
  // come from the folder itself.
  EXPECT_NE(PrintedAccounts(otherOut.str()).at("admin"), accounts.at("admin"));

  // Existing files are served as they are, and their passwords are not shown again.
  std::ostringstream again;
  ASSERT_EQ(DemoDatabase::Ensure(ORVANE_SOURCE_DIR "/demo", database, again, error), 0);
  // The second call on the same file prints no account lines, so the map is empty.
  EXPECT_TRUE(PrintedAccounts(again.str()).empty());

  ServerHarness harness({}, database);
  auto client = harness.Connect();
  client->Request("Init");
  auto admin = client->Request("Login", "PC/admin", accounts.at("admin"));
  EXPECT_EQ(admin.RequestCC, "Status->LoginSuccess");
  // After the last '|' of the login reply comes the permission list; its first field is 1 for the
  // admin and 0 for the student.
  EXPECT_EQ(admin.RequestParam.substr(admin.RequestParam.rfind('|') + 1, 2), "1,");
  auto student = harness.Connect()->Request("Login", "PC/student1", accounts.at("student1"));
  EXPECT_EQ(student.RequestParam.substr(student.RequestParam.rfind('|') + 1, 2), "0,");
  // The student's list holds id|name pairs joined by "||".
  EXPECT_EQ(student.RequestData,
            "demo-arithmetic|Arithmetic Warm-up||demo-feedback|Course Feedback||"
            "demo-geography|Geography Basics");
}

TEST(DemoDatabaseTest, FailedCreationLeavesNoDatabaseBehind) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.Path() / "demo" / "tests");
  // The only group is G, so account x's group Missing cannot be found.
  std::ofstream(folder.Path() / "demo" / "demo.toml")
      << "[[groups]]\nname = \"G\"\npermissions = \"0\"\n"
         "[[accounts]]\nname = \"x\"\ngroup = \"Missing\"\n";
  const std::string database = folder.File("demo.db");
  std::ostringstream out, error;
  // A failure returns 1 and writes its reason to the error stream.
  EXPECT_EQ(DemoDatabase::Ensure(folder.File("demo"), database, out, error), 1);
  EXPECT_NE(error.str().find("There is no group Missing"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(database));
  // Neither the target file nor the work file named after it with ".creating" may remain.
  EXPECT_FALSE(std::filesystem::exists(database + ".creating"));
}

}  // namespace
}  // namespace orvane::server
