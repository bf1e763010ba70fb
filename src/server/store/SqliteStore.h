#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "server/store/SqliteStatement.h"
#include "server/store/Store.h"
#include "server/store/StoreClock.h"

struct sqlite3;

namespace orvane::server {

/// The embedded store: one SQLite file in WAL mode, created on first open and migrated to the
/// current schema on every open.
class SqliteStore : public Store {
 public:
  /// The schema version this build writes; a file from a newer build is refused.
  static constexpr int kSchemaVersion = 5;

  using Clock = StoreClock;

  /// Opens or creates the file; throws StoreError when it cannot be opened or migrated.
  explicit SqliteStore(const std::string& path, Clock clock = std::chrono::system_clock::now);
  /// Copies the whole database into a new file at `path` with SQLite's online backup, so a
  /// server may go on writing meanwhile; the copy is one consistent moment of it. Throws
  /// StoreError when the copy cannot be written; a half-written copy is removed.
  void BackUpTo(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// The schema version recorded in the file.
  int SchemaVersion();

  std::vector<std::exception_ptr> CommitTogether(const std::vector<Change>& changes) override;

  StoreStatus AddGroup(const GroupRecord& group) override;
  std::optional<GroupRecord> FindGroup(const std::string& name) override;
  std::vector<GroupRecord> Groups() override;
  StoreStatus RemoveGroup(const std::string& name) override;

  StoreStatus AddUser(const UserRecord& user) override;
  std::optional<UserRecord> FindUser(const std::string& name) override;
  StoreStatus SetPasswordHash(const std::string& name, const std::string& hash) override;
  StoreStatus RemoveUser(const std::string& name) override;
  std::vector<UserRecord> Users() override;
  StoreStatus UpdateUser(const std::string& oldName, const UserRecord& user) override;

  void PutTest(const TestRecord& test) override;
  std::vector<TestSummary> Tests() override;
  StoreStatus RemoveTest(const std::string& testId) override;
  StoreStatus GrantTestToGroup(const std::string& testId, const std::string& group) override;
  StoreStatus RevokeTestFromGroup(const std::string& testId, const std::string& group) override;
  StoreStatus GrantTestToUser(const std::string& testId, const std::string& userName) override;
  std::vector<TestSummary> TestsFor(const std::string& userName) override;
  std::optional<TestRecord> FindTestFor(const std::string& userName,
                                        const std::string& testId) override;
  StoreStatus WithdrawTest(const std::string& userName, const std::string& testId) override;

  void RecordScore(const ScoreRecord& score) override;
  std::vector<ScoreRecord> ScoresFor(const std::string& userName) override;
  std::vector<GradebookEntry> SearchScores(const GradebookFilter& filter) override;
  StoreStatus RemoveScore(std::int64_t id) override;
  std::size_t CountScores(const std::string& userName) override;
  std::size_t CountAllScores() override;

  StoreStatus SaveSession(const std::string& userName, const std::string& testId,
                          const std::string& data) override;
  std::optional<std::string> FindSession(const std::string& userName,
                                         const std::string& testId) override;
  void EndSession(const std::string& userName, const std::string& testId) override;

  std::int64_t NewSignInGeneration() override;
  AttemptWriteStatus WriteAttempt(const AttemptRecord& attempt, AttemptWriteMode mode) override;
  std::optional<AttemptRecord> FindAttempt(const std::string& userName,
                                           const std::string& testId) override;

  void PutPicture(const std::string& name, const std::string& bytes) override;
  std::optional<std::string> FindPicture(const std::string& name) override;
  bool MayViewPicture(const std::string& userName, const std::string& name) override;
  std::vector<PictureSummary> Pictures() override;
  StoreStatus RemovePicture(const std::string& name) override;

 private:
  void Execute(std::string_view sql);
  void Migrate();
  int Changes() const;
  bool FindTest(const std::string& testId);

  /// Runs `change` inside one transaction, rolled back when it throws; within a transaction
  /// already open, inside a savepoint.
  template <typename Work>
  auto InTransaction(Work work);

  sqlite3* m_database = nullptr;
  SqliteStatementCache m_statements;
  Clock m_clock;
};

}  // namespace orvane::server
