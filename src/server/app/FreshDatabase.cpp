#include "server/app/FreshDatabase.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "server/app/AdminCommands.h"
#include "server/security/PasswordGenerator.h"
#include "server/store/SqliteStore.h"

namespace orvane::server {
namespace {

struct BuiltInAccount {
  const char* name;
  const char* alias;
  const char* group;
  std::string password;
};

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
}

int Fill(SqliteStore& store, std::vector<BuiltInAccount>& accounts, std::ostream& error) {
  std::ostringstream discarded;
  AdminCommands commands(store, discarded, error);
  if (int code = commands.AddGroup("Administrators", "1,1,1,1,1",
                                   "Administrators manage users, watch tests and search the "
                                   "gradebook."))
    return code;
  if (int code = commands.AddGroup("Students", "0,0,0,0,0",
                                   "Students take the tests they are given and see their own "
                                   "scores."))
    return code;
  for (BuiltInAccount& account : accounts) {
    if (int code = commands.AddUser(account.name, account.group, account.alias, account.password))
      return code;
  }
  return 0;
}

}  // namespace

int FreshDatabase::Create(const std::string& databasePath, std::ostream& out, std::ostream& error) {
  std::error_code existsError;
  if (std::filesystem::exists(databasePath, existsError)) {
    error << "The database " << databasePath << " exists already; init only creates new ones\n";
    return 1;
  }
  std::vector<BuiltInAccount> accounts{
      {"Admin", "Administrator", "Administrators", GeneratePassword()},
      {"Default", "Default User", "Students", GeneratePassword()},
  };
  const std::string building = databasePath + ".creating";
  RemoveDatabaseFiles(building);
  int code = 0;
  {
    SqliteStore store(building);
    code = Fill(store, accounts, error);
  }
  if (code != 0) {
    RemoveDatabaseFiles(building);
    return code;
  }
  std::filesystem::rename(building, databasePath);
  out << "Created the database " << databasePath << ".\n"
      << "Built-in accounts (the passwords are shown this once only):\n";
  for (const BuiltInAccount& account : accounts) {
    out << "  " << account.name << "  (" << account.group << ")  password: " << account.password
        << "\n";
  }
  return 0;
}

}  // namespace orvane::server
