/*
 * Creates the built-in groups Administrators and Students and the accounts Admin and Default, each
 * with a generated password that is printed once. A SQLite database is built in a
 * "<path>.creating" file and renamed into place only when complete, and an existing file is
 * refused. A shared database is filled inside one CommitTogether call that first checks it has no
 * users. Fill serves both paths and drives AdminCommands with its normal output discarded.
 */
#include "server/app/FreshDatabase.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "server/app/AdminCommands.h"
#include "server/security/PasswordGenerator.h"
#include "server/store/OpenStore.h"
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

int Fill(Store& store, std::vector<BuiltInAccount>& accounts, std::ostream& error) {
  std::ostringstream discarded;
  AdminCommands commands(store, discarded, error);
  // The permissions are comma-separated flags: all five are set for Administrators and none for
  // Students.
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

void PrintAccounts(const std::string& description, const std::vector<BuiltInAccount>& accounts,
                   std::ostream& out) {
  out << "Created the database " << description << ".\n"
      << "Built-in accounts (the passwords are shown this once only):\n";
  for (const BuiltInAccount& account : accounts) {
    out << "  " << account.name << "  (" << account.group << ")  password: " << account.password
        << "\n";
  }
}

// Passwords are generated when this list is built, before any store is touched, so PrintAccounts
// shows exactly the passwords Fill stored.
std::vector<BuiltInAccount> NewAccounts() {
  return {
      {"Admin", "Administrator", "Administrators", GeneratePassword()},
      {"Default", "Default User", "Students", GeneratePassword()},
  };
}

// A shared database was made by its administrator; init fills it when it holds no one yet, in
// one transaction, so a second process running init at the same time finds it filled.
int FillShared(const StoreLocation& location, std::ostream& out, std::ostream& error) {
  const std::unique_ptr<Store> store = OpenStore(location);
  std::vector<BuiltInAccount> accounts = NewAccounts();
  int code = 0;
  bool filledAlready = false;
  // The work is passed as a one-element list, and front() takes the outcome of that one piece; a
  // failed Fill throws from inside the work rather than returning normally.
  const std::exception_ptr failure = store->CommitTogether({[&](Store& filling) {
    filledAlready = !filling.Users().empty();
    if (!filledAlready) code = Fill(filling, accounts, error);
    if (code != 0) throw StoreError("the built-in accounts could not be made");
  }}).front();
  // These checks run in this order so that a database with users, and a Fill error, are each
  // reported with their own message and code before any store failure is rethrown.
  if (filledAlready) {
    error << "The database " << location.Describe()
          << " has users already; init only fills an empty one\n";
    return 1;
  }
  if (code != 0) return code;
  if (failure) std::rethrow_exception(failure);
  PrintAccounts(location.Describe(), accounts, out);
  return 0;
}

}  // namespace

int FreshDatabase::Create(const StoreLocation& location, std::ostream& out, std::ostream& error) {
  if (location.Shared()) return FillShared(location, out, error);
  const std::string& databasePath = location.database;
  std::error_code existsError;
  // An error from exists counts as the file being absent, so the path is not refused on that
  // ground.
  if (std::filesystem::exists(databasePath, existsError)) {
    error << "The database " << databasePath << " exists already; init only creates new ones\n";
    return 1;
  }
  std::vector<BuiltInAccount> accounts = NewAccounts();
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
  // The accounts are printed only after the rename, so the passwords shown belong to a database
  // that is in place.
  PrintAccounts(databasePath, accounts, out);
  return 0;
}

}  // namespace orvane::server
