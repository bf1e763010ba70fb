#include "server/store/PostgresStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/server/PostgresTestSchema.h"

namespace orvane::server {
namespace {

using testing::PostgresTestSchema;

std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const StoreError& error) {
    return error.what();
  } catch (...) {
    return "not a StoreError";
  }
}

TEST(PostgresStoreUriTest, OnlyTheUriPrefixesLibpqReadsNamePostgres) {
  struct Row {
    const char* database;
    bool postgres;
  };
  const Row rows[] = {
      {"postgresql:///orvane?host=/run/orvane-pg", true},
      {"postgres://orvane@db.example.org/orvane", true},
      {"/var/lib/orvane/orvane.db", false},
      {"orvane.db", false},
      {":memory:", false},
      {"postgresql.db", false},
      {"postgresql:/orvane", false},
      // libpq reads the prefix in lower case only.
      {"POSTGRESQL://db.example.org/orvane", false},
      {"", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PostgresStore::IsConnectionUri(row.database), row.postgres) << row.database;
}

TEST(PostgresStoreOpenTest, FailuresToOpenAreStoreErrorsThatNeverRepeatThePassword) {
  const char* const connectionStrings[] = {
      // Nothing listens in a socket folder that does not exist.
      "postgresql://orvane:s3cret@/orvane?host=/nonexistent-orvane-socket-folder",
      "postgresql://orvane:s3cret@/orvane?no_such_setting=s3cret",
      "host=/nonexistent-orvane-socket-folder password s3cret",
      "host=/nonexistent-orvane-socket-folder password='s3cret",
  };
  for (const char* connectionString : connectionStrings) {
    try {
      PostgresStore store(connectionString);
      ADD_FAILURE() << "opened " << connectionString;
    } catch (const StoreError& error) {
      EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
    }
  }
}

/// A schema of the case's own in the test cluster, with the test's own connection to it.
class PostgresStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PostgresTestSchema::ClusterUri().empty()) GTEST_SKIP() << PostgresTestSchema::kNoCluster;
    schema = std::make_unique<PostgresTestSchema>();
  }

  /// A store whose connection is named by `application` among the schema's.
  std::unique_ptr<PostgresStore> Open(const std::string& application = "") {
    return std::make_unique<PostgresStore>(schema->Uri(application));
  }

  /// A group, a user in it and a test.
  static void Seed(Store& store) {
    ASSERT_EQ(store.AddGroup({"Students", "0,0,0", ""}), StoreStatus::Ok);
    ASSERT_EQ(store.AddUser({"alice", "", "Students", "hash"}), StoreStatus::Ok);
    store.PutTest({"t1", "First", "doc"});
  }

  static Store::Change Record(const std::string& score) {
    return [score](Store& store) {
      store.RecordScore({"alice", "t1", "First", score, "TestScore"});
    };
  }

  /// The one number a query of the test's own returns.
  std::int64_t Number(std::string_view sql, const PostgresParameters& parameters = {}) {
    return schema->Admin().Run(sql, parameters).Integer(0, 0);
  }

  /// The server process serving the connection opened with Uri(application).
  std::int64_t BackendOf(const std::string& application) {
    return Number(
        "SELECT pid::bigint FROM pg_stat_activity WHERE application_name = "
        "convert_from($1, 'UTF8')",
        PostgresParameters().Bytes(schema->ApplicationName(application)));
  }

  std::unique_ptr<PostgresTestSchema> schema;
};

TEST_F(PostgresStoreTest, NewDatabaseIsMigratedOnceAndReopeningKeepsData) {
  auto store = Open();
  EXPECT_EQ(store->SchemaVersion(), PostgresStore::kSchemaVersion);
  EXPECT_EQ(Number("SELECT count(*) FROM information_schema.tables "
                   "WHERE table_schema = current_schema() AND table_name IN ('groups', 'users', "
                   "'tests', 'test_groups', 'test_users', 'test_withdrawals', 'scores', "
                   "'sessions', 'pictures', 'schema_version')"),
            10);
  ASSERT_EQ(store->AddGroup({"Students", "0,0,0", ""}), StoreStatus::Ok);
  store.reset();
  // Opening again must not run the migration twice (it would fail on existing tables).
  store = Open();
  store = Open();
  EXPECT_EQ(store->SchemaVersion(), PostgresStore::kSchemaVersion);
  EXPECT_EQ(Number("SELECT count(*) FROM schema_version"), 1);
  EXPECT_TRUE(store->FindGroup("students"));
}

TEST_F(PostgresStoreTest, DatabaseFromNewerServerIsRefused) {
  Open();
  schema->Admin().Execute("UPDATE schema_version SET version = 99");
  try {
    Open();
    ADD_FAILURE() << "opened a database of schema 99";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("newer server"), std::string::npos) << error.what();
  }
}

TEST_F(PostgresStoreTest, StoresOpeningAtOnceMigrateOneAfterAnother) {
  // The test holds the migration lock, so both stores must wait for it before they look at
  // the schema, and then find it by turns.
  const PostgresParameters lock = PostgresParameters().Integer(PostgresStore::kMigrationLock);
  schema->Admin().Run("SELECT pg_advisory_lock($1)", lock);
  std::atomic<int> finished{0};
  std::string errors[2];
  std::unique_ptr<PostgresStore> stores[2];
  std::vector<std::thread> openings;
  for (int index = 0; index < 2; ++index) {
    openings.emplace_back([&, index] {
      try {
        stores[index] = Open("-opening");
      } catch (const StoreError& error) {
        errors[index] = error.what();
      }
      ++finished;
    });
  }
  // Until both wait for the lock; a store that opens without waiting ends the watch too.
  const auto waiting = [&] {
    return Number(
        "SELECT count(*) FROM pg_stat_activity WHERE application_name = convert_from($1, "
        "'UTF8') AND wait_event_type = 'Lock' AND wait_event = 'advisory'",
        PostgresParameters().Bytes(schema->ApplicationName("-opening")));
  };
  while (finished == 0 && waiting() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(finished, 0) << "a store opened while the migration lock was held: " << errors[0]
                         << errors[1];
  schema->Admin().Run("SELECT pg_advisory_unlock($1)", lock);
  for (std::thread& opening : openings) opening.join();

  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  ASSERT_TRUE(stores[0] && stores[1]);
  EXPECT_EQ(stores[1]->SchemaVersion(), PostgresStore::kSchemaVersion);
  EXPECT_EQ(Number("SELECT count(*) FROM schema_version"), 1);
  // They share the one database, as two server processes do.
  ASSERT_EQ(stores[0]->AddGroup({"Students", "0,0,0", ""}), StoreStatus::Ok);
  EXPECT_EQ(stores[1]->AddGroup({"STUDENTS", "", ""}), StoreStatus::AlreadyExists);
}

TEST_F(PostgresStoreTest, DroppedConnectionIsOpenedAgainByTheNextCall) {
  auto store = Open("-store");
  Seed(*store);
  ASSERT_TRUE(store->FindGroup("students"));
  const std::int64_t first = BackendOf("-store");

  schema->DropConnections("-store");
  // The statement prepared on the first connection is prepared again on the new one.
  EXPECT_TRUE(store->FindGroup("students"));
  EXPECT_NE(BackendOf("-store"), first);

  // A transaction begun after the drop begins on a new connection too.
  schema->DropConnections("-store");
  store->RecordScore({"alice", "t1", "First", "1/2", "TestScore"});
  EXPECT_EQ(store->CountScores("alice"), 1u);
}

TEST_F(PostgresStoreTest, ConnectionDroppedAmongChangesFailsThemAllAndCommitsNone) {
  auto store = Open("-store");
  Seed(*store);
  const std::vector<std::exception_ptr> failures = store->CommitTogether({
      Record("1/2"),
      [this](Store&) { schema->DropConnections("-store"); },
      Record("2/2"),
  });
  ASSERT_EQ(failures.size(), 3u);
  for (const std::exception_ptr& failure : failures) {
    ASSERT_TRUE(failure);
    EXPECT_NE(MessageOf(failure), "not a StoreError");
  }
  // Nothing after the drop ran on a connection of its own, and the store goes on.
  EXPECT_EQ(store->CountScores("alice"), 0u);
  store->RecordScore({"alice", "t1", "First", "3/3", "TestScore"});
  EXPECT_EQ(store->CountScores("alice"), 1u);
}

TEST_F(PostgresStoreTest, CommitThatFailsIsReportedToEveryChange) {
  auto store = Open();
  Seed(*store);
  // A check PostgreSQL makes only when the transaction commits, as a deferred constraint does.
  schema->Admin().Execute(R"sql(
CREATE FUNCTION refuse_scores() RETURNS trigger LANGUAGE plpgsql AS $$
  BEGIN RAISE EXCEPTION 'the gradebook is closed'; END $$;
CREATE CONSTRAINT TRIGGER refuse_scores AFTER INSERT ON scores DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION refuse_scores();
)sql");
  const std::vector<std::exception_ptr> failures = store->CommitTogether({
      Record("1/2"),
      [](Store& changing) { changing.SaveSession("alice", "t1", "saved"); },
  });
  ASSERT_EQ(failures.size(), 2u);
  for (const std::exception_ptr& failure : failures) {
    ASSERT_TRUE(failure);
    EXPECT_EQ(MessageOf(failure), "the gradebook is closed");
  }
  EXPECT_FALSE(store->FindSession("alice", "t1"));
  // A score on its own is committed before RecordScore returns, so its failure comes from it.
  EXPECT_THROW(store->RecordScore({"alice", "t1", "First", "1/2", "TestScore"}), StoreError);
  EXPECT_EQ(store->CountScores("alice"), 0u);
}

TEST_F(PostgresStoreTest, WhatACallChangedIsSeenByAnotherServerOnceItReturns) {
  auto store = Open();
  auto otherServer = Open();
  Seed(*store);
  store->RecordScore({"alice", "t1", "First", "1/2", "TestScore"});
  EXPECT_EQ(otherServer->CountScores("alice"), 1u);
  ASSERT_FALSE(store->CommitTogether({Record("2/2")})[0]);
  EXPECT_EQ(otherServer->CountScores("alice"), 2u);
  ASSERT_EQ(store->SaveSession("alice", "t1", "saved"), StoreStatus::Ok);
  EXPECT_EQ(otherServer->FindSession("alice", "t1"), "saved");
  ASSERT_EQ(store->UpdateUser("alice", {"alicia", "", "Students", ""}), StoreStatus::Ok);
  EXPECT_EQ(otherServer->CountScores("alicia"), 2u);
}

TEST_F(PostgresStoreTest, SearchForADayTheCalendarLacksIsAStoreError) {
  auto store = Open();
  for (const char* day : {"2026-02-30", "2026-13-01", "yesterday", "2026-3-1"}) {
    EXPECT_THROW(store->SearchScores({day, "", "", "", 10}), StoreError) << day;
    EXPECT_THROW(store->SearchScores({"", day, "", "", 10}), StoreError) << day;
  }
  EXPECT_TRUE(store->SearchScores({"2028-02-29", "2028-02-29", "", "", 10}).empty());
}

}  // namespace
}  // namespace orvane::server
