/*
 * Tests the gradebook search against three scores stored at set clock times in a dated store. The
 * fixture sets the store's clock before each RecordScore so each record carries that time. Each
 * test dispatches "GradebookSearch" with a pipe-separated parameter of start date, end date, user,
 * test and a last field. The "Gradebook->Results" reply is then read back into records. The checks
 * cover the raw reply text, filtering, a signed-in alice only ever getting her own entries, error
 * replies for unreadable parameters, and a result cap.
 */
#include "server/service/testing/GradebookService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/gradebook/GradebookRecord.h"
#include "support/server/DatedStore.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::DatedStore;
using ::testing::ElementsAre;
using testing::FakeRequest;
using testing::LocalTime;
using testing::ServiceHarness;

// The gradebook over three days: alice's weighted score, bob's custom one, alice's admin-test
// score.
class GradebookServiceTest : public ::testing::Test {
 protected:
  // The config parameter lets the capped fixture pass a smaller result limit. The three records
  // fall at 9:30 on the 15th, the last second of the 16th and midnight opening the 17th, so bounds
  // of whole days split them exactly.
  explicit GradebookServiceTest(ServerConfig config = {}) : harness(std::move(config)) {
    service.Register(harness.Routes());
    Record(LocalTime(2026, 12, 15, 9, 30),
           {"alice", "t-students", "Student Test", "3/4", "TestScore"});
    Record(LocalTime(2026, 12, 16, 23, 59, 59),
           {"bob", "t-students", "Student Test", "Pass | merit", "TestScoreCustom"});
    Record(LocalTime(2026, 12, 17, 0, 0), {"alice", "t-admins", "Admin Test", "1/2", "TestScore"});
  }

  // The clock is set before RecordScore so the record is stamped with this time; in the other
  // order it would carry the previous time.
  void Record(std::chrono::system_clock::time_point when, const ScoreRecord& score) {
    harness.Storage().now = when;
    harness.Storage().RecordScore(score);
  }

  // The records the sender gets for this search parameter.
  std::vector<GradebookRecord> Search(FakeRequest& sender, const std::string& parameter) {
    // Counting the replies first lets one sender search many times; exactly one new reply is
    // expected, and back() is that reply.
    const std::size_t before = sender.Replies().size();
    harness.Dispatch(sender, "GradebookSearch", parameter);
    EXPECT_EQ(sender.Replies().size(), before + 1);
    const CommandMessage& reply = sender.Replies().back();
    EXPECT_EQ(reply.RequestCC, "Gradebook->Results") << reply.RequestData;
    return ReadGradebookResults(reply.RequestData);
  }

  // "user test" of each record found.
  std::vector<std::string> Found(FakeRequest& sender, const std::string& parameter) {
    std::vector<std::string> found;
    for (const GradebookRecord& record : Search(sender, parameter)) {
      found.push_back(record.userName + " " + record.test);
    }
    return found;
  }

  // Members are built in declaration order, so the harness exists before the service and the
  // sign-ins that use its context and sessions.
  ServiceHarness<DatedStore> harness;
  GradebookService service{harness.Context()};
  FakeRequest root = harness.SignedIn("root");
  FakeRequest alice = harness.SignedIn("alice");
};

TEST_F(GradebookServiceTest, RecordsCarryTheScoreSplitOrTheCustomText) {
  // Records are joined by CR LF, and each one holds a running number, the time, the user, the
  // test, then two number fields and a text field. "3/4" fills the numbers with 3 and 4 and leaves
  // "UNUSED". The custom score leaves both numbers empty and keeps its text whole, pipe included.
  harness.Dispatch(root, "GradebookSearch", "12/15/2026|12/16/2026|||");
  ASSERT_EQ(root.Replies().size(), 1u);
  EXPECT_EQ(root.Replies()[0].RequestData,
            "1|2026-12-15 09:30:00|alice|Student Test|3|4|UNUSED\r\n"
            "2|2026-12-16 23:59:59|bob|Student Test|||Pass | merit");
}

TEST_F(GradebookServiceTest, DatesUsersAndTestsFilterTheSearch) {
  struct Row {
    const char* parameter;
    std::vector<std::string> found;
  };
  // The 12/16 row finds the 23:59:59 record, so an end date covers its whole day. The 12/17 row
  // shows that midnight starts the new day.
  const Row rows[] = {
      // Both dates are whole days, both included.
      {"12/16/2026|12/16/2026|||", {"bob Student Test"}},
      {"12/17/2026|12/17/2026|||", {"alice Admin Test"}},
      {"12/15/2026|12/17/2026|||", {"alice Student Test", "bob Student Test", "alice Admin Test"}},
      {"12/18/2026|12/31/2026|||", {}},
      // An empty date is no bound; so is the long-ago date the user manager sends.
      {"|12/15/2026|||", {"alice Student Test"}},
      {"12/16/2026||||", {"bob Student Test", "alice Admin Test"}},
      {"1/1/1900|12/31/2026|||", {"alice Student Test", "bob Student Test", "alice Admin Test"}},
      {"2026-12-16|2026-12-16|||", {"bob Student Test"}},
      // The user by name, letter case aside, and nothing but the whole name.
      {"||ALICE||", {"alice Student Test", "alice Admin Test"}},
      {"||ali||", {}},
      // The test by its identifier or by the name the client offers, letter case aside.
      {"|||T-ADMINS|", {"alice Admin Test"}},
      {"|||student test|", {"alice Student Test", "bob Student Test"}},
      {"||bob|Admin Test|", {}},
  };
  // The parameter is printed on failure to tell which row broke.
  for (const Row& row : rows) {
    EXPECT_EQ(Found(root, row.parameter), row.found) << row.parameter;
  }
}

TEST_F(GradebookServiceTest, WithoutAdministrationOnlyTheSendersOwnEntriesComeBack) {
  // Whatever user or test alice names, even bob, root or no one, each record returned is hers.
  for (const char* parameter : {"||bob||", "||||", "||BOB|Student Test|", "||root||"}) {
    for (const GradebookRecord& record : Search(alice, parameter)) {
      EXPECT_EQ(record.userName, "alice") << parameter;
    }
  }
  // The user filter naming bob is ignored, but a test filter still narrows her own entries.
  EXPECT_THAT(Found(alice, "||bob||"), ElementsAre("alice Student Test", "alice Admin Test"));
  EXPECT_THAT(Found(alice, "||bob|t-admins|"), ElementsAre("alice Admin Test"));
}

TEST_F(GradebookServiceTest, UnreadableSearchesAreAnsweredWithAReason) {
  // Empty, too few fields, text in the last field, month 13, February 30, a word and a date with a
  // time are all rejected.
  for (const char* parameter :
       {"", "||", "12/15/2026|12/16/2026||", "12/15/2026|12/16/2026|||x", "13/1/2026||||",
        "2/30/2026||||", "|yesterday|||", "12/15/2026 10:00||||"}) {
    // A fresh sender per parameter makes Replies()[0] the answer to that parameter alone.
    FakeRequest sender = harness.SignedIn("root");
    harness.Dispatch(sender, "GradebookSearch", parameter);
    ASSERT_EQ(sender.Replies().size(), 1u) << parameter;
    EXPECT_EQ(sender.Replies()[0].RequestCC, "Error->Other") << parameter;
    EXPECT_NE(sender.Replies()[0].RequestData, "") << parameter;
  }
}

ServerConfig CappedAtTwo() {
  ServerConfig config;
  config.maxGradebookResults = 2;
  return config;
}

class CappedGradebookServiceTest : public GradebookServiceTest {
 protected:
  CappedGradebookServiceTest() : GradebookServiceTest(CappedAtTwo()) {}
};

TEST_F(CappedGradebookServiceTest, ALargeResultIsCutToTheLatestEntries) {
  // All three records match and the cap is two, so the oldest (12/15 9:30) is dropped and the
  // other two stay in time order.
  EXPECT_THAT(Found(root, "||||"), ElementsAre("bob Student Test", "alice Admin Test"));
}

}  // namespace
}  // namespace orvane::server
