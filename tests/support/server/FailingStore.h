#pragma once

#include <string>
#include <vector>

#include "server/store/SqliteStore.h"

namespace orvane::server::testing {

/// A SQLite store that, once told to, fails the calls a request makes after its password is
/// hashed — adding a user, setting a password, listing a user's tests — as a full disk would.
class FailingStore : public SqliteStore {
 public:
  using SqliteStore::SqliteStore;

  void StartFailing() { m_failing = true; }

  StoreStatus AddUser(const UserRecord& user) override {
    FailWhenAsked();
    return SqliteStore::AddUser(user);
  }
  StoreStatus SetPasswordHash(const std::string& name, const std::string& hash) override {
    FailWhenAsked();
    return SqliteStore::SetPasswordHash(name, hash);
  }
  std::vector<TestSummary> TestsFor(const std::string& userName) override {
    FailWhenAsked();
    return SqliteStore::TestsFor(userName);
  }

 private:
  void FailWhenAsked() const {
    if (m_failing) throw StoreError("disk I/O error");
  }

  bool m_failing = false;
};

}  // namespace orvane::server::testing
