#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/store/PostgresConnection.h"
#include "server/store/Store.h"
#include "server/store/StoreClock.h"

namespace orvane::server {

/// The shared store: a PostgreSQL database that several server processes use at once. The
/// schema is created and migrated by the first store that opens the database; every text is
/// kept as the bytes it came as, so the database's encoding and locale change nothing.
class PostgresStore : public Store {
 public:
  /// The schema version this build writes; a database from a newer build is refused.
  static constexpr int kSchemaVersion = 2;
  /// The transaction-level advisory lock an opening store holds while it checks and migrates
  /// the schema (the letters "Orvane"), so stores opening at once migrate one after another.
  static constexpr std::int64_t kMigrationLock = 0x4F7276616E65;

  using Clock = StoreClock;

  /// Whether the database setting names a PostgreSQL database (a libpq connection URI)
  /// rather than a SQLite file.
  static bool IsConnectionUri(std::string_view database);

  /// Connects with a libpq connection URI or key=value string and migrates the schema;
  /// throws StoreError when either fails.
  explicit PostgresStore(const std::string& connectionString,
                         Clock clock = std::chrono::system_clock::now);

  /// The schema version recorded in the database.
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
  void Migrate();
  bool FindTest(const std::string& testId);

  /// Runs `work` inside one transaction, rolled back when it throws; within a transaction
  /// already open, inside a savepoint.
  template <typename Work>
  auto InTransaction(Work work);

  PostgresConnection m_connection;
  Clock m_clock;
};

}  // namespace orvane::server
