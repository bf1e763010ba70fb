#include "server/app/ServingChecks.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace orvane::server {
namespace {

std::string ServiceUser() {
  const passwd* entry = getpwuid(geteuid());
  return entry ? entry->pw_name : std::to_string(geteuid());
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// A database, a socket or a log the server cannot write was most often made by root: the
// fix is to hand it to the user the server runs as.
std::string Unwritable(const std::string& what, const std::string& path) {
  const std::string user = ServiceUser();
  return "The server runs as " + user + " and cannot write " + what + " " + path +
         ". Give it to that user (sudo chown " + user + ": " + path +
         "), or make it again as that user (sudo -u " + user + " orvane-server init ...).";
}

}  // namespace

std::string CheckServingFiles(const ServerConfig& config) {
  if (!config.Storage().Shared() && config.database != ":memory:") {
    if (access(config.database.c_str(), W_OK) != 0)
      return Unwritable("the database", config.database);
    // SQLite writes its -wal and -shm files beside the database.
    const std::string folder = FolderOf(config.database);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
      return Unwritable("the database's folder", folder);
  }
  const std::string socketFolder = FolderOf(config.ControlSocketPath());
  if (access(socketFolder.c_str(), W_OK | X_OK) != 0)
    return Unwritable("the control socket's folder", socketFolder);
  if (!config.logFile.empty()) {
    const bool exists = access(config.logFile.c_str(), F_OK) == 0;
    const std::string target = exists ? config.logFile : FolderOf(config.logFile);
    if (access(target.c_str(), W_OK) != 0)
      return Unwritable(exists ? "the log" : "the log's folder", target);
  }
  return {};
}

}  // namespace orvane::server
