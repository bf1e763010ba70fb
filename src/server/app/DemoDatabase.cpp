/*
 * Builds a demo database from a folder holding demo.toml, a tests folder and an optional pictures
 * folder, unless a file already exists at the target path. Ensure parses the TOML and fills a
 * temporary "<path>.creating" SQLite file through Fill, which drives AdminCommands to add the
 * groups, the accounts with generated passwords, every test file and every picture. Only then is
 * the file renamed into place and the accounts printed. When Fill fails, the temporary file and
 * its -wal and -shm companions are removed.
 */
#include "server/app/DemoDatabase.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include <toml++/toml.h>

#include "server/app/AdminCommands.h"
#include "server/security/PasswordGenerator.h"
#include "server/store/SqliteStore.h"

namespace orvane::server {
namespace {

struct DemoAccount {
  std::string name;
  std::string alias;
  std::string group;
  std::string password;
};

// A missing key, or a value that is not a string, gives an empty string rather than an error.
std::string Text(const toml::node_view<const toml::node>& node) {
  return node.value_or(std::string());
}

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ignored;
  // Errors go into an error_code that is ignored, so files that do not exist are skipped quietly.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
}

// Fills the store; returns the exit code and the accounts it made.
int Fill(SqliteStore& store, const std::filesystem::path& folder, const toml::table& demo,
         std::vector<DemoAccount>& accounts, std::ostream& error) {
  // The normal output of AdminCommands is swallowed here; only its error stream reaches the
  // caller.
  std::ostringstream discarded;
  AdminCommands commands(store, discarded, error);

  if (const toml::array* groups = demo["groups"].as_array()) {
    for (const toml::node& node : *groups) {
      const toml::node_view<const toml::node> group(node);
      if (int code = commands.AddGroup(Text(group["name"]), Text(group["permissions"]),
                                       Text(group["authorization"])))
        return code;
    }
  }
  if (const toml::array* list = demo["accounts"].as_array()) {
    for (const toml::node& node : *list) {
      const toml::node_view<const toml::node> account(node);
      // Each account gets a freshly generated password, which is kept in `accounts` so that Ensure
      // can print it once the database is complete.
      DemoAccount made{Text(account["name"]), Text(account["alias"]), Text(account["group"]),
                       GeneratePassword()};
      if (int code = commands.AddUser(made.name, made.group, made.alias, made.password))
        return code;
      accounts.push_back(std::move(made));
    }
  }

  std::vector<std::string> testGroups;
  if (const toml::array* groups = demo["tests"]["groups"].as_array()) {
    for (const toml::node& group : *groups) testGroups.push_back(group.value_or(std::string()));
  }
  std::vector<std::filesystem::path> files;
  std::error_code listError;
  // With the error_code overload, a missing tests or pictures folder gives no entries instead of
  // throwing, so both folders are optional.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "tests", listError)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Sorting fixes the import order by path, whatever order the directory listing returns.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // Every test is imported with an empty id and is given to all the groups listed under
    // tests.groups in demo.toml.
    if (int code = commands.ImportTest(file.string(), {.id = "", .groups = testGroups}))
      return code;
  }
  // The pictures the tests name, when the demo has any.
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "pictures", listError)) {
    if (entry.is_regular_file()) pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  for (const auto& file : pictures) {
    if (int code = commands.ImportPicture(file.string())) return code;
  }
  return 0;
}

}  // namespace

int DemoDatabase::Ensure(const std::string& demoDir, const std::string& databasePath,
                         std::ostream& out, std::ostream& error) {
  if (std::filesystem::exists(databasePath)) {
    out << "Using the demo database " << databasePath
        << "; its passwords were shown when it was created.\n";
    return 0;
  }
  const std::filesystem::path folder(demoDir);
  toml::table demo;
  try {
    demo = toml::parse_file((folder / "demo.toml").string());
  } catch (const toml::parse_error& parseError) {
    error << (folder / "demo.toml").string() << ": " << parseError.description() << "\n";
    return 1;
  }

  const std::string building = databasePath + ".creating";
  RemoveDatabaseFiles(building);
  std::vector<DemoAccount> accounts;
  int code = 0;
  {
    // The store is destroyed at the end of this block, before the file is removed or renamed.
    SqliteStore store(building);
    code = Fill(store, folder, demo, accounts, error);
  }
  if (code != 0) {
    RemoveDatabaseFiles(building);
    return code;
  }
  // The rename runs only after the whole of Fill succeeded, so a file at databasePath means a
  // complete database.
  std::filesystem::rename(building, databasePath);

  out << "Created the demo database " << databasePath << ".\n"
      << "Demo accounts (the passwords are shown this once only):\n";
  for (const DemoAccount& account : accounts) {
    out << "  " << account.name << "  (" << account.group << ")  password: " << account.password
        << "\n";
  }
  // The server goes on serving after this; when its output goes to a pipe or a log, the
  // accounts must reach it now rather than when the buffer happens to fill.
  out.flush();
  return 0;
}

}  // namespace orvane::server
