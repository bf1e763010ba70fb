#include "server/store/OpenStore.h"

#include <regex>

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace orvane::server {

std::string StoreLocation::Describe() const {
  if (!Shared()) return database;
  // "postgresql://user:secret@host/db" and "password=secret" both keep their secret out.
  static const std::regex kUriPassword(R"((://[^:/@]*):[^@]*@)");
  static const std::regex kKeyPassword(R"(password\s*=\s*('([^'\\]|\\.)*'|\S*))",
                                       std::regex::icase);
  std::string shown = std::regex_replace(url, kUriPassword, "$1:***@");
  return "PostgreSQL " + std::regex_replace(shown, kKeyPassword, "password=***");
}

std::unique_ptr<Store> OpenStore(const StoreLocation& location) {
  if (location.Shared()) return std::make_unique<PostgresStore>(location.url);
  return std::make_unique<SqliteStore>(location.database);
}

}  // namespace orvane::server
