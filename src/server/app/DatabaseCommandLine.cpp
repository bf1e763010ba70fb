/*
 * Registers the init and backup subcommands. Each callback runs through the context's Run wrapper
 * and loads the configuration first. init then builds a new database through FreshDatabase, and
 * backup copies the SQLite file through the store. Before any copy starts, a backup refuses a
 * shared (PostgreSQL) store, a database file that does not exist, and a target folder the user
 * cannot write and enter.
 */
#include "server/app/DatabaseCommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "server/app/FreshDatabase.h"
#include "server/store/SqliteStore.h"

namespace orvane::server {
namespace {

// Copies the configured database to a new file, safely while a server is writing to it.
int BackUp(const CommandContext& context, const std::string& target) {
  auto config = context.LoadConfig();
  if (!config) return kExitFailure;
  if (config->Storage().Shared()) {
    std::cerr << "A PostgreSQL database is backed up by its own tools: pg_dump, as the "
                 "operator guide shows\n";
    return kExitFailure;
  }
  if (!DatabaseExists(*config)) return kExitFailure;
  // For a bare file name such as "copy.db" the parent path is empty, so the access check tests the
  // current folder "." instead.
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  const std::string folderText = folder.empty() ? "." : folder.string();
  if (access(folderText.c_str(), W_OK | X_OK) != 0) {
    std::cerr << "Cannot write into the folder " << folderText << ": " << std::strerror(errno)
              << "; back up into a folder this user may write, as /var/lib/orvane/backups\n";
    return kExitFailure;
  }
  SqliteStore store(config->database);
  // The copy holds every password hash: it is made readable by its owner only.
  const mode_t previous = umask(0077);
  try {
    store.BackUpTo(target);
  } catch (...) {
    umask(previous);
    throw;
  }
  umask(previous);
  std::cout << "Backed up " << config->database << " to " << target << "\n";
  return 0;
}

void AddInit(CLI::App& app, CommandContext& context) {
  CLI::App* init = app.add_subcommand(
      "init", "Create a new, empty database with the built-in accounts Admin and Default");
  init->callback(context.Run([&context] {
    auto config = context.LoadConfig();
    return config ? FreshDatabase::Create(config->Storage(), std::cout, std::cerr) : kExitFailure;
  }));
}

void AddBackup(CLI::App& app, CommandContext& context) {
  CLI::App* backup = app.add_subcommand(
      "backup", "Copy the database to a new file; safe while the server is serving");
  // The option's value lives in a shared_ptr so that the callback, which runs after this function
  // has returned, still reaches the parsed string.
  auto file = std::make_shared<std::string>();
  backup->add_option("FILE", *file, "The new file")->required();
  backup->callback(context.Run([&context, file] { return BackUp(context, *file); }));
}

}  // namespace

void AddDatabaseCommands(CLI::App& app, CommandContext& context) {
  AddInit(app, context);
  AddBackup(app, context);
}

}  // namespace orvane::server
