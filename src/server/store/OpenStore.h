#pragma once

#include <memory>
#include <string>

#include "server/store/Store.h"

namespace orvane::server {

/// Where the server keeps its data: a SQLite file of its own, or a PostgreSQL database that
/// several server processes share.
struct StoreLocation {
  /// The SQLite file (or ":memory:"), used when no URL is given.
  std::string database;
  /// A libpq connection URI or key=value string; empty for the SQLite file.
  std::string url;

  bool Shared() const { return !url.empty(); }
  /// How the log and the operator name it; a password in the URL is left out.
  std::string Describe() const;
};

/// Opens (creating and migrating) the store; throws StoreError when it cannot.
std::unique_ptr<Store> OpenStore(const StoreLocation& location);

}  // namespace orvane::server
