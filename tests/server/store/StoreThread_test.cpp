/*
 * Runs a StoreThread on a SQLite file seeded by ServerHarness and checks how the work handed to it
 * is finished. Each change is committed before its completion is posted, and completions arrive in
 * the order the work was given. Work still queued when the thread object is destroyed is
 * committed. A failing read or change reports its own exception while the rest get their results.
 * The store thread does not run completions itself: the posting callback queues them under
 * m_mutex, and RunCompletions plays the io thread by taking them one at a time. m_reader is a
 * second connection to the same file, so it sees only committed data.
 */
#include "server/store/StoreThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/service/dispatch/StoreHealth.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/store/SqliteStore.h"
#include "support/server/FakeRequest.h"
#include "support/server/ServerHarness.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using testing::TemporaryFolder;

ScoreRecord Score(const std::string& score) {
  return {"alice", "t-students", "Student Test", score, "TestScore"};
}

Store::Change Record(const std::string& score) {
  return [score](Store& store) { store.RecordScore(Score(score)); };
}

std::vector<std::string> ScoresOf(Store& store) {
  std::vector<std::string> scores;
  for (const ScoreRecord& record : store.ScoresFor("alice")) scores.push_back(record.score);
  return scores;
}

/// A store thread on a database file, whose completions the test collects as the io thread
/// would run them.
class StoreThreadTest : public ::testing::Test {
 protected:
  // The seeding store is a local, so it is closed when the constructor ends, before any case
  // starts a StoreThread on the file.
  StoreThreadTest() {
    SqliteStore seeded(m_database);
    testing::ServerHarness::Seed(seeded);
  }

  // The posting lambda is called from the store thread. It only appends under m_mutex and wakes
  // RunCompletions, so every completion runs on the test's own thread.
  std::unique_ptr<StoreThread> Start(StoreWork work = StoreWork::Commits) {
    return std::make_unique<StoreThread>(std::make_unique<SqliteStore>(m_database), work,
                                         [this](std::function<void()> done) {
                                           const std::lock_guard lock(m_mutex);
                                           m_posted.push_back(std::move(done));
                                           m_arrived.notify_all();
                                         });
  }

  /// Runs the completions as they come until `count` have run; false if they stop coming.
  bool RunCompletions(std::size_t count) {
    for (std::size_t ran = 0; ran < count; ++ran) {
      std::function<void()> done;
      {
        std::unique_lock lock(m_mutex);
        // Waits up to ten seconds. The predicate also covers completions posted before the wait
        // began and wakeups with nothing queued.
        if (!m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return !m_posted.empty(); }))
          return false;
        // The completion is taken out under the lock but run after the lock is released, so the
        // poster is never blocked while a completion runs.
        done = std::move(m_posted.front());
        m_posted.erase(m_posted.begin());
      }
      done();
    }
    return true;
  }

  TemporaryFolder m_folder;
  const std::string m_database = m_folder.File("commits.db");
  SqliteStore m_reader{m_database};
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<std::function<void()>> m_posted;
};

TEST_F(StoreThreadTest, EachChangeIsOnDiskBeforeItsCompletionRuns) {
  auto commits = Start();
  constexpr int kChanges = 200;
  std::vector<int> confirmed;
  for (int index = 0; index < kChanges; ++index) {
    // Each completion captures its own index, so it checks the row that its own change wrote.
    commits->Run(Record(std::to_string(index)), [&, index](std::exception_ptr failure) {
      EXPECT_FALSE(failure);
      // Another connection to the file sees it: it is committed, not only written.
      const std::vector<std::string> scores = ScoresOf(m_reader);
      // At least index + 1 scores must be there. Later changes may already be committed when this
      // runs, but no earlier one may be missing.
      EXPECT_GE(scores.size(), static_cast<std::size_t>(index) + 1);
      EXPECT_EQ(scores[index], std::to_string(index));
      confirmed.push_back(index);
    });
  }
  ASSERT_TRUE(RunCompletions(kChanges));
  ASSERT_EQ(confirmed.size(), static_cast<std::size_t>(kChanges));
  // confirmed runs 0 to 199 in order only if completions were posted in the order Run was called.
  for (int index = 0; index < kChanges; ++index) EXPECT_EQ(confirmed[index], index);
}

TEST_F(StoreThreadTest, WhatIsQueuedWhenItStopsIsCommitted) {
  auto commits = Start();
  for (int index = 0; index < 50; ++index) commits->Run(Record("late"), [](auto) {});
  // These completions are never run, yet destroying the thread must still commit all 50 queued
  // changes.
  commits.reset();
  EXPECT_EQ(m_reader.CountScores("alice"), 50u);
}

TEST_F(StoreThreadTest, ARequestWaitsForItsCommitAndAFailureIsAnswered) {
  auto commits = Start();
  testing::FakeRequest sender;

  Request saving = sender.Make("Session->Save");
  // The save's result status decides the reply. The sender stays held until this completion has
  // answered.
  StoreThen(
      *commits, saving,
      [](Store& store) { return store.SaveSession("alice", "t-students", "question 2"); },
      [](Request& saved, StoreStatus status) {
        saved.Reply(status == StoreStatus::Ok ? "Session->SaveOK" : "failed", "", "");
      });
  Request failing = sender.Make("TestScore");
  // This change throws a StoreError. The second reply's data below is StoreHealth::kRefusalText,
  // not the empty data this lambda would send.
  StoreThen(
      *commits, failing, [](Store&) { throw StoreError("disk full"); },
      [](Request& scored) { scored.Reply("Score->OK", "", ""); });
  // Held until the commit answers, so the sender's next request cannot overtake it.
  EXPECT_TRUE(sender.Held());
  EXPECT_TRUE(sender.Replies().empty());

  // One completion per StoreThen. The sender is released and both replies exist only after both
  // have run.
  ASSERT_TRUE(RunCompletions(2));
  EXPECT_FALSE(sender.Held());
  ASSERT_EQ(sender.Replies().size(), 2u);
  EXPECT_EQ(sender.Replies()[0].RequestCC, "Session->SaveOK");
  EXPECT_EQ(sender.Replies()[1].RequestData, StoreHealth::kRefusalText);
  EXPECT_EQ(m_reader.FindSession("alice", "t-students"), "question 2");
}

TEST_F(StoreThreadTest, AReadThatFailsLeavesTheOthersTheirResults) {
  auto reads = Start(StoreWork::Reads);
  std::vector<std::string> found;
  std::vector<bool> failed;
  const auto collect = [&](std::exception_ptr failure) { failed.push_back(failure != nullptr); };
  // Reads run on the store thread. The middle one throws, so it adds nothing to found, and the
  // reads on either side still deliver their results.
  reads->Run([&](Store& store) { found.push_back(store.FindUser("alice")->alias); }, collect);
  reads->Run([](Store&) { throw StoreError("unreadable page"); }, collect);
  reads->Run([&](Store& store) { found.push_back(store.FindUser("bob")->name); }, collect);
  ASSERT_TRUE(RunCompletions(3));
  EXPECT_EQ(failed, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(found, (std::vector<std::string>{"Alice", "bob"}));
}

}  // namespace
}  // namespace orvane::server
