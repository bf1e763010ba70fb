// What every Store does, whichever database is behind it: each case runs on a fresh, empty
// SQLite file and on a fresh, empty PostgreSQL schema.
#include "server/store/Store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"
#include "support/server/DatedStore.h"
#include "support/server/PostgresTestSchema.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using namespace std::string_literals;
using testing::LocalTime;
using testing::PostgresTestSchema;
using testing::TemporaryFolder;
using testing::TestClock;

/// Where a case's store keeps its data, made for the case and gone after it.
class StoreHome {
 public:
  virtual ~StoreHome() = default;
  // Every store opened from a home reads its times from the given clock, which lets the gradebook
  // cases fix the moment each score is recorded.
  virtual std::unique_ptr<Store> Open(StoreClock clock) = 0;
};

class SqliteHome : public StoreHome {
 public:
  std::unique_ptr<Store> Open(StoreClock clock) override {
    // Each call opens the same file in the home's folder, so a store opened again finds the
    // earlier data.
    return std::make_unique<SqliteStore>(m_folder.File("store.db"), std::move(clock));
  }

 private:
  TemporaryFolder m_folder;
};

class PostgresHome : public StoreHome {
 public:
  std::unique_ptr<Store> Open(StoreClock clock) override {
    // The URI names the case's own schema, so cases never see each other's rows.
    return std::make_unique<PostgresStore>(m_schema.Uri(), std::move(clock));
  }

 private:
  PostgresTestSchema m_schema;
};

// makeHome returns null when the implementation cannot run, and EmptyStoreTest::SetUp turns that
// into a skip.
struct Implementation {
  std::string name;
  /// A new home, or none when the implementation cannot run here.
  std::function<std::unique_ptr<StoreHome>()> makeHome;
};

const Implementation kImplementations[] = {
    {"Sqlite", [] { return std::make_unique<SqliteHome>(); }},
    {"Postgres",
     []() -> std::unique_ptr<StoreHome> {
       // With no test cluster configured there is nowhere to connect, so the Postgres cases are
       // skipped rather than failed.
       if (PostgresTestSchema::ClusterUri().empty()) return nullptr;
       return std::make_unique<PostgresHome>();
     }},
};

// Test names and failure messages show the implementation's name, not its bytes.
void PrintTo(const Implementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

// The parameter's name becomes the suffix of each test name, as in
// StoreTest.NamesAreUniqueAndFoundWithoutRegardToCase/Postgres.
std::string ImplementationName(const ::testing::TestParamInfo<Implementation>& info) {
  return info.param.name;
}

/// A fresh, empty store of the implementation, whose entries are dated by `clock`.
class EmptyStoreTest : public ::testing::TestWithParam<Implementation> {
 protected:
  void SetUp() override {
    // The home is kept in a member because the store's data lives in it.
    m_home = GetParam().makeHome();
    if (!m_home) GTEST_SKIP() << PostgresTestSchema::kNoCluster;
    // The store dates its entries by clock, which StoreGradebookTest sets before each score.
    store = m_home->Open(clock.Reader());
  }

  TestClock clock;
  std::unique_ptr<StoreHome> m_home;
  // Declared after m_home, so it is destroyed first and closes before its file or schema goes
  // away.
  std::unique_ptr<Store> store;
};

/// A store with two groups and a user in each.
class StoreTest : public EmptyStoreTest {
 protected:
  void SetUp() override {
    EmptyStoreTest::SetUp();
    // GTEST_SKIP in the base SetUp only returns from that function, so the seeding must check
    // IsSkipped itself.
    if (IsSkipped()) return;
    ASSERT_EQ(store->AddGroup({"Admins", "1,0,0", "May administer"}), StoreStatus::Ok);
    ASSERT_EQ(store->AddGroup({"Students", "0,0,0", ""}), StoreStatus::Ok);
    ASSERT_EQ(store->AddUser({"alice", "Alice A", "Students", "hash-a"}), StoreStatus::Ok);
    ASSERT_EQ(store->AddUser({"root", "", "Admins", "hash-r"}), StoreStatus::Ok);
  }

  // Names in the order Users returns them, which the case-folding test checks.
  std::vector<std::string> UserNames() {
    std::vector<std::string> names;
    for (const UserRecord& user : store->Users()) names.push_back(user.name);
    return names;
  }

  std::vector<std::string> TestIds(const std::vector<TestSummary>& tests) {
    std::vector<std::string> ids;
    for (const TestSummary& test : tests) ids.push_back(test.id);
    return ids;
  }
};

// The prefix is empty, and every StoreTest case runs once per entry in kImplementations.
INSTANTIATE_TEST_SUITE_P(, StoreTest, ::testing::ValuesIn(kImplementations), ImplementationName);

TEST_P(StoreTest, NamesAreUniqueAndFoundWithoutRegardToCase) {
  // ADMINS matches Admins once ASCII letters are folded, so it is a duplicate even with other
  // permissions.
  EXPECT_EQ(store->AddGroup({"ADMINS", "0", ""}), StoreStatus::AlreadyExists);
  EXPECT_EQ(store->AddUser({"ALICE", "", "Students", "x"}), StoreStatus::AlreadyExists);
  // The group must exist too, so a new name in an unknown group is NotFound.
  EXPECT_EQ(store->AddUser({"bob", "", "NoSuchGroup", "x"}), StoreStatus::NotFound);

  auto group = store->FindGroup("admins");
  ASSERT_TRUE(group);
  // The name comes back as it was first stored, not as it was searched.
  EXPECT_EQ(group->name, "Admins");
  EXPECT_EQ(group->permissions, "1,0,0");
  EXPECT_EQ(group->authorization, "May administer");

  auto user = store->FindUser("Alice");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->name, "alice");
  EXPECT_EQ(user->alias, "Alice A");
  EXPECT_EQ(user->group, "Students");
  EXPECT_EQ(user->passwordHash, "hash-a");
}

TEST_P(StoreTest, OnlyAsciiLettersAreFoldedAndEveryOtherByteIsKept) {
  // Windows-1252 bytes as the client sends them: an upper and a lower e with acute accent,
  // which a database locale would fold into one name, and a NUL.
  const std::string upperAccent = "\xC9ric";
  const std::string lowerAccent = "\xE9ric";
  const std::string withNul = "Zo\0e"s;
  // The alias also starts with a high byte, to show that aliases are stored unchanged.
  ASSERT_EQ(store->AddUser({upperAccent, "\x80uro", "Students", "h1"}), StoreStatus::Ok);
  ASSERT_EQ(store->AddUser({lowerAccent, "", "Students", "h2"}), StoreStatus::Ok);
  ASSERT_EQ(store->AddUser({withNul, "", "Students", "h3"}), StoreStatus::Ok);
  ASSERT_EQ(store->AddUser({"Bob", "", "Students", "h4"}), StoreStatus::Ok);

  // Only ASCII letters fold. \xC9RIC finds the user stored as \xC9ric, and \xE9RIC finds the
  // separate \xE9ric user.
  EXPECT_EQ(store->FindUser("\xC9RIC")->passwordHash, "h1");
  EXPECT_EQ(store->FindUser("\xC9RIC")->alias, "\x80uro");
  EXPECT_EQ(store->FindUser("\xE9RIC")->passwordHash, "h2");
  // The NUL is part of the name. Zo, the part before it, finds nobody.
  EXPECT_EQ(store->FindUser("ZO\0E"s)->name, withNul);
  EXPECT_FALSE(store->FindUser("Zo"));
  // By their names' bytes, ASCII letters in lower case: the accented ones come last.
  EXPECT_EQ(UserNames(),
            (std::vector<std::string>{"alice", "Bob", "root", withNul, upperAccent, lowerAccent}));
}

TEST_P(StoreTest, PasswordHashAndRemovalReportMissingUsers) {
  // SetPasswordHash finds the user whatever the letter case.
  EXPECT_EQ(store->SetPasswordHash("ALICE", "hash-b"), StoreStatus::Ok);
  EXPECT_EQ(store->FindUser("alice")->passwordHash, "hash-b");
  EXPECT_EQ(store->SetPasswordHash("nobody", "x"), StoreStatus::NotFound);
  EXPECT_EQ(store->RemoveUser("nobody"), StoreStatus::NotFound);
  EXPECT_EQ(store->RemoveUser("Alice"), StoreStatus::Ok);
  EXPECT_FALSE(store->FindUser("alice"));
}

TEST_P(StoreTest, GroupsAreListedInTheOrderAddedAndOnlyAnEmptyOneIsRemoved) {
  ASSERT_EQ(store->AddGroup({"Guests", "0,0,0", "Visitors"}), StoreStatus::Ok);
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Guests"), StoreStatus::Ok);
  std::vector<std::string> names;
  for (const GroupRecord& group : store->Groups()) names.push_back(group.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Admins", "Students", "Guests"}));

  // A group that still has a member is refused by throwing StoreError, not by a status, and the
  // group stays.
  EXPECT_THROW(store->RemoveGroup("students"), StoreError) << "alice is in it";
  EXPECT_TRUE(store->FindGroup("Students"));
  // Guests holds a test grant but no user, and is removed. Grants do not block removal.
  EXPECT_EQ(store->RemoveGroup("GUESTS"), StoreStatus::Ok);
  EXPECT_EQ(store->RemoveGroup("Guests"), StoreStatus::NotFound);
  EXPECT_EQ(store->Groups().size(), 2u);
}

TEST_P(StoreTest, TestsAreListedAndServedOnlyToGrantedGroups) {
  // High bytes and a NUL must survive: documents are Windows-1252 bytes.
  const std::string document = "{HEADER}|Caf\xE9|0\r\nq1|a\0b|1\r\n"s;
  store->PutTest({"t1", "First", document});
  store->PutTest({"t2", "Second", "doc2"});
  EXPECT_EQ(store->GrantTestToGroup("t1", "students"), StoreStatus::Ok);
  // Granting again, under another letter case, is still Ok.
  EXPECT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  EXPECT_EQ(store->GrantTestToGroup("t2", "Admins"), StoreStatus::Ok);
  // t3 was never put, so there is nothing to grant.
  EXPECT_EQ(store->GrantTestToGroup("t3", "Admins"), StoreStatus::NotFound);
  EXPECT_EQ(store->GrantTestToGroup("t1", "Nobody"), StoreStatus::NotFound);

  auto tests = store->TestsFor("ALICE");
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_EQ(tests[0].id, "t1");
  EXPECT_EQ(tests[0].name, "First");

  auto served = store->FindTestFor("alice", "t1");
  ASSERT_TRUE(served);
  // The document comes back with its high byte, its NUL and its CR LF intact.
  EXPECT_EQ(served->document, document);
  EXPECT_FALSE(store->FindTestFor("alice", "t2"));
  // Test identifiers are not folded: T1 is not t1.
  EXPECT_FALSE(store->FindTestFor("alice", "T1"));
  // An unknown user gets no test rather than an error.
  EXPECT_FALSE(store->FindTestFor("nobody", "t1"));

  // Importing again under the same identifier replaces the document and keeps the grants.
  store->PutTest({"t1", "First, revised", "new"});
  EXPECT_EQ(store->FindTestFor("alice", "t1")->document, "new");
  EXPECT_EQ(store->TestsFor("alice")[0].name, "First, revised");
}

TEST_P(StoreTest, TestsKeepTheOrderOfTheirFirstImportAndTheirPreviewFlag) {
  store->PutTest({"b", "Bravo", "doc"});
  // The fourth field sets preview. The tests put with three fields come back without it, as the
  // checks below show.
  store->PutTest({"a", "Alpha", "doc", true});
  store->PutTest({"c", "Charlie", "doc"});
  // Putting b again renames it but keeps its place ahead of a and c.
  store->PutTest({"b", "Bravo, again", "doc"});
  EXPECT_EQ(TestIds(store->Tests()), (std::vector<std::string>{"b", "a", "c"}));
  // Index 1 is a, per the order checked just above.
  EXPECT_TRUE(store->Tests()[1].preview);

  for (const char* id : {"a", "b", "c"})
    ASSERT_EQ(store->GrantTestToGroup(id, "Students"), StoreStatus::Ok);
  EXPECT_EQ(TestIds(store->TestsFor("alice")), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(store->FindTestFor("alice", "a")->preview);
  // Imported without the flag, a preview becomes an ordinary test.
  store->PutTest({"a", "Alpha", "doc"});
  EXPECT_FALSE(store->FindTestFor("alice", "a")->preview);

  // A test removed and imported anew is the newest.
  EXPECT_EQ(store->RemoveTest("b"), StoreStatus::Ok);
  // A second removal finds nothing.
  EXPECT_EQ(store->RemoveTest("b"), StoreStatus::NotFound);
  store->PutTest({"b", "Bravo", "doc"});
  // b now comes last, as a fresh import, and its old Students grant was not restored.
  EXPECT_EQ(TestIds(store->Tests()), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(TestIds(store->TestsFor("alice")), (std::vector<std::string>{"a", "c"}))
      << "its grants went with it";
}

TEST_P(StoreTest, RevokingTakesTheTestFromTheGroupOnly) {
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  ASSERT_EQ(store->GrantTestToGroup("t1", "Admins"), StoreStatus::Ok);
  // Revoking folds the group's letter case, as granting does.
  EXPECT_EQ(store->RevokeTestFromGroup("t1", "STUDENTS"), StoreStatus::Ok);
  EXPECT_TRUE(store->TestsFor("alice").empty());
  EXPECT_EQ(store->TestsFor("root").size(), 1u);

  // The grant is already gone, so a second revoke is NotFound.
  EXPECT_EQ(store->RevokeTestFromGroup("t1", "Students"), StoreStatus::NotFound) << "twice";
  EXPECT_EQ(store->RevokeTestFromGroup("t1", "Nobody"), StoreStatus::NotFound);
  EXPECT_EQ(store->RevokeTestFromGroup("no-test", "Admins"), StoreStatus::NotFound);
}

TEST_P(StoreTest, WithdrawalTakesTheTestFromOneUserOnly) {
  ASSERT_EQ(store->AddUser({"carol", "", "Students", "hash-c"}), StoreStatus::Ok);
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);

  EXPECT_EQ(store->WithdrawTest("ALICE", "t1"), StoreStatus::Ok);
  // A second withdrawal still returns Ok.
  EXPECT_EQ(store->WithdrawTest("alice", "t1"), StoreStatus::Ok) << "withdrawing twice";
  EXPECT_TRUE(store->TestsFor("alice").empty());
  EXPECT_FALSE(store->FindTestFor("alice", "t1"));
  // The group grant stays for everyone else.
  ASSERT_EQ(store->TestsFor("carol").size(), 1u);
  EXPECT_TRUE(store->FindTestFor("carol", "t1"));

  // An unknown user or test is NotFound.
  EXPECT_EQ(store->WithdrawTest("nobody", "t1"), StoreStatus::NotFound);
  EXPECT_EQ(store->WithdrawTest("alice", "no-test"), StoreStatus::NotFound);
}

TEST_P(StoreTest, GrantingToAUserLiftsHisWithdrawalOrGrantsItToHimAlone) {
  store->PutTest({"t1", "First", "doc"});
  store->PutTest({"t2", "Second", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  ASSERT_EQ(store->AddUser({"carol", "", "Students", "hash-c"}), StoreStatus::Ok);

  ASSERT_EQ(store->WithdrawTest("alice", "t1"), StoreStatus::Ok);
  // The user grant clears the withdrawal alice had from her group's t1.
  EXPECT_EQ(store->GrantTestToUser("t1", "ALICE"), StoreStatus::Ok);
  EXPECT_TRUE(store->FindTestFor("alice", "t1"));

  EXPECT_EQ(store->GrantTestToUser("t2", "alice"), StoreStatus::Ok);
  EXPECT_EQ(store->GrantTestToUser("t2", "alice"), StoreStatus::Ok) << "granting twice";
  // t1 comes through her group and t2 through her own grant, listed in import order. carol gets
  // only the group's test.
  EXPECT_EQ(TestIds(store->TestsFor("alice")), (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(TestIds(store->TestsFor("carol")), (std::vector<std::string>{"t1"}));
  // A withdrawal outweighs his own grant as it does his group's.
  ASSERT_EQ(store->WithdrawTest("alice", "t2"), StoreStatus::Ok);
  EXPECT_FALSE(store->FindTestFor("alice", "t2"));

  EXPECT_EQ(store->GrantTestToUser("t1", "nobody"), StoreStatus::NotFound);
  EXPECT_EQ(store->GrantTestToUser("no-test", "alice"), StoreStatus::NotFound);
}

TEST_P(StoreTest, ScoreEndsOnlyThatUsersSessionOfThatTest) {
  ASSERT_EQ(store->AddUser({"carol", "", "Students", "hash-c"}), StoreStatus::Ok);
  store->PutTest({"t1", "First", "doc"});
  store->PutTest({"t2", "Second", "doc"});
  ASSERT_EQ(store->SaveSession("alice", "t1", "old"), StoreStatus::Ok);
  ASSERT_EQ(store->SaveSession("alice", "t1", "new"), StoreStatus::Ok);
  ASSERT_EQ(store->SaveSession("alice", "t2", "other test"), StoreStatus::Ok);
  ASSERT_EQ(store->SaveSession("carol", "t1", "other user"), StoreStatus::Ok);
  EXPECT_EQ(store->SaveSession("nobody", "t1", "x"), StoreStatus::NotFound);
  EXPECT_EQ(store->SaveSession("alice", "no-test", "x"), StoreStatus::NotFound);
  EXPECT_EQ(store->FindSession("Alice", "t1"), "new");

  // The first score ends alice's t1 session. Both entries are kept in the order recorded.
  store->RecordScore({"alice", "t1", "First", "3/4", "TestScore"});
  store->RecordScore({"alice", "t1", "First", "A+", "TestScoreCustom"});
  EXPECT_FALSE(store->FindSession("alice", "t1"));
  EXPECT_EQ(store->FindSession("alice", "t2"), "other test");
  EXPECT_EQ(store->FindSession("carol", "t1"), "other user");
  const std::vector<ScoreRecord> expected{{"alice", "t1", "First", "3/4", "TestScore"},
                                          {"alice", "t1", "First", "A+", "TestScoreCustom"}};
  EXPECT_EQ(store->ScoresFor("alice"), expected);
  // The gradebook keeps the entries of a user who is gone.
  ASSERT_EQ(store->RemoveUser("alice"), StoreStatus::Ok);
  // Scores stay under the name after the user is removed.
  EXPECT_EQ(store->ScoresFor("alice"), expected);
}

TEST_P(StoreTest, SessionsAndScoresKeepTheirBytesAndTheServersRecount) {
  store->PutTest({"t1", "Caf\xE9", "doc"});
  const std::string session = "{ELAPSED}=5\r\nq1|\xE9t\xE9\0|1"s;
  ASSERT_EQ(store->SaveSession("alice", "t1", session), StoreStatus::Ok);
  EXPECT_EQ(store->FindSession("alice", "t1"), session);

  // The sixth field is the server's recount. Differs is true here, where 3/4 and 2/4 disagree.
  const ScoreRecord score{"alice", "t1", "Caf\xE9", "3/4", "TestScore", "2/4"};
  store->RecordScore(score);
  ASSERT_EQ(store->ScoresFor("alice").size(), 1u);
  EXPECT_EQ(store->ScoresFor("alice")[0], score);
  EXPECT_TRUE(store->ScoresFor("alice")[0].Differs());
}

// Each write decides in one statement whether it may overwrite the kept attempt, so a stale
// sign-in never wins, whichever process it writes from.
TEST_P(StoreTest, AnAttemptIsWrittenOnlyByItsNewestSignInAndWhileItIsOpen) {
  store->PutTest({"t1", "First", "doc"});
  // Each new generation is larger than the last, so newer outranks older.
  const std::int64_t older = store->NewSignInGeneration();
  const std::int64_t newer = store->NewSignInGeneration();
  ASSERT_LT(older, newer);
  const auto attempt = [](std::int64_t signIn, std::string data,
                          AttemptState state = AttemptState::Open) {
    return AttemptRecord{"alice", "t1", signIn, std::move(data), 7, state};
  };
  struct Step {
    AttemptRecord attempt;
    AttemptWriteMode mode;
    AttemptWriteStatus status;
    std::string kept;
  };
  using enum AttemptWriteMode;
  using enum AttemptWriteStatus;
  // The steps run in order, and each depends on what the one before kept. older writes until newer
  // takes over. After that every older write, Start included, gets NewerSignIn. Once newer writes
  // a Scored attempt, a Continue gets Closed, but a Start opens a fresh attempt. An unknown user
  // is NotFound and leaves alice's attempt as it was.
  const Step steps[] = {
      {attempt(older, "one"), Continue, Written, "one"},
      {attempt(older, "two"), Continue, Written, "two"},
      {attempt(newer, "taken over"), Continue, Written, "taken over"},
      {attempt(older, "stale"), Continue, NewerSignIn, "taken over"},
      {attempt(older, "stale start"), Start, NewerSignIn, "taken over"},
      {attempt(newer, "scored", AttemptState::Scored), Continue, Written, "scored"},
      {attempt(newer, "after the score"), Continue, Closed, "scored"},
      {attempt(newer, "a fresh attempt"), Start, Written, "a fresh attempt"},
      {{"nobody", "t1", newer, "x", 0, AttemptState::Open}, Start, NotFound, "a fresh attempt"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(store->WriteAttempt(step.attempt, step.mode), step.status) << step.attempt.data;
    // Looked up under ALICE, since attempts are found without regard to the user's letter case.
    const auto kept = store->FindAttempt("ALICE", "t1");
    ASSERT_TRUE(kept) << step.attempt.data;
    EXPECT_EQ(kept->data, step.kept) << step.attempt.data;
  }
  // The kept record equals the last one written, field by field, Open state included.
  EXPECT_EQ(*store->FindAttempt("alice", "t1"), attempt(newer, "a fresh attempt"));
  // The attempt goes with its test.
  ASSERT_EQ(store->RemoveTest("t1"), StoreStatus::Ok);
  // Removing the test removes its attempt too.
  EXPECT_FALSE(store->FindAttempt("alice", "t1"));
}

TEST_P(StoreTest, RemovingATestTakesItsSessionsAndKeepsItsScores) {
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->SaveSession("alice", "t1", "saved"), StoreStatus::Ok);
  store->RecordScore({"alice", "t1", "First", "3/4", "TestScore"});
  // Removing the test takes its session but keeps its score.
  ASSERT_EQ(store->RemoveTest("t1"), StoreStatus::Ok);
  EXPECT_FALSE(store->FindSession("alice", "t1"));
  EXPECT_EQ(store->CountScores("alice"), 1u);
  // Imported again, the test starts without the old session.
  store->PutTest({"t1", "First", "doc"});
  EXPECT_FALSE(store->FindSession("alice", "t1"));
}

TEST_P(StoreTest, PicturesComeBackByteForByteWhateverTheLetterCase) {
  const std::string bytes = "\x89PNG\r\n\x1a\n\0\xff"s;
  // Logo.png and logo.PNG name the same picture, so the second put replaces the bytes.
  store->PutPicture("Logo.png", "first");
  store->PutPicture("logo.PNG", bytes);
  // The bytes after the NUL come back too.
  EXPECT_EQ(store->FindPicture("LOGO.png"), bytes);
  EXPECT_FALSE(store->FindPicture("missing.png"));
}

TEST_P(StoreTest, PicturesAreListedByNameAndRemovedWhateverTheLetterCase) {
  store->PutPicture("b.png", "12");
  store->PutPicture("A.png", "1");
  // Three NUL bytes, so the size counts bytes and does not stop at a NUL.
  store->PutPicture("c.png", std::string(3, '\0'));
  // Replacing keeps the name it was first stored under.
  store->PutPicture("B.PNG", "1234");
  std::vector<std::string> listed;
  for (const PictureSummary& picture : store->Pictures())
    listed.push_back(picture.name + " " + std::to_string(picture.size));
  // Listed by name with ASCII case folded, so A comes before b. The sizes are those after
  // replacement, which makes b.png 4 bytes.
  EXPECT_EQ(listed, (std::vector<std::string>{"A.png 1", "b.png 4", "c.png 3"}));

  // a.PNG removes A.png, and a second removal finds nothing.
  EXPECT_EQ(store->RemovePicture("a.PNG"), StoreStatus::Ok);
  EXPECT_EQ(store->RemovePicture("A.png"), StoreStatus::NotFound);
  EXPECT_FALSE(store->FindPicture("A.png"));
}

TEST_P(StoreTest, PictureIsViewedOnlyThroughATestTheUserMayTakeThatNamesIt) {
  // A NUL follows Map.PNG in t1's document, which the last row of the table below depends on.
  store->PutTest({"t1", "First", "q1|Look|PICTURE:Map.PNG\0|1\r\n"s});
  store->PutTest({"t2", "Second", "q1|Look|PICTURE:secret.png|1\r\n"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  ASSERT_EQ(store->GrantTestToGroup("t2", "Admins"), StoreStatus::Ok);
  struct Row {
    const char* user;
    const char* picture;
    bool mayView;
  };
  const Row rows[] = {
      {"alice", "Map.PNG", true},     {"ALICE", "map.png", true},
      {"alice", "ap.P", true},  // found anywhere in the document's text, as in "Map.PNG"
      {"alice", "secret.png", false}, {"root", "secret.png", true},
      {"root", "map.png", false},     {"nobody", "map.png", false},
      {"alice", "map.png|1", false},  // a NUL stands between them
  };
  // A user may view a picture only when a test they may take has the name in its document,
  // compared without regard to ASCII case.
  for (const Row& row : rows)
    EXPECT_EQ(store->MayViewPicture(row.user, row.picture), row.mayView)
        << row.user << " " << row.picture;
  ASSERT_EQ(store->WithdrawTest("alice", "t1"), StoreStatus::Ok);
  // Withdrawing t1 from alice also takes away her view of its pictures.
  EXPECT_FALSE(store->MayViewPicture("alice", "map.png"));
}

TEST_P(StoreTest, RenamingAUserTakesHisScoresSessionsAndGrantsAlong) {
  store->PutTest({"t1", "First", "doc"});
  store->PutTest({"t2", "Second", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  ASSERT_EQ(store->AddUser({"bob", "Bob", "Students", "hash-b"}), StoreStatus::Ok);
  store->RecordScore({"bob", "t1", "First", "3/4", "TestScore"});
  ASSERT_EQ(store->SaveSession("bob", "t1", "saved"), StoreStatus::Ok);
  // bob has a score, a session and a withdrawal, all under his old name, before the rename.
  ASSERT_EQ(store->WithdrawTest("bob", "t1"), StoreStatus::Ok);

  // An empty hash keeps the password.
  ASSERT_EQ(store->UpdateUser("BOB", {"rob", "Rob", "Admins", ""}), StoreStatus::Ok);
  EXPECT_FALSE(store->FindUser("bob"));
  const auto rob = store->FindUser("rob");
  ASSERT_TRUE(rob);
  EXPECT_EQ(rob->alias, "Rob");
  EXPECT_EQ(rob->group, "Admins");
  EXPECT_EQ(rob->passwordHash, "hash-b");
  // The score moves to the new name, whereas a removed user's scores stay where they were.
  EXPECT_EQ(store->ScoresFor("rob"),
            (std::vector<ScoreRecord>{{"rob", "t1", "First", "3/4", "TestScore"}}));
  EXPECT_TRUE(store->ScoresFor("bob").empty());
  EXPECT_EQ(store->FindSession("rob", "t1"), "saved");
  // The withdrawal follows him too.
  ASSERT_EQ(store->UpdateUser("rob", {"rob", "Rob", "Students", "hash-new"}), StoreStatus::Ok);
  // Back in Students, whose grant covers t1, rob still lacks t1, because the withdrawal made as
  // bob followed the rename.
  EXPECT_FALSE(store->FindTestFor("rob", "t1"));
  EXPECT_EQ(store->FindUser("rob")->passwordHash, "hash-new");
  // Only his letter case changes.
  ASSERT_EQ(store->UpdateUser("rob", {"Rob", "Rob", "Students", ""}), StoreStatus::Ok);
  EXPECT_EQ(store->FindUser("rob")->name, "Rob");
}

TEST_P(StoreTest, ChangingAUserIsRefusedWithoutTouchingAnything) {
  // No stored test is needed for this score. It shows that a refused update leaves scores where
  // they were.
  store->RecordScore({"alice", "t1", "First", "3/4", "TestScore"});
  struct Row {
    const char* oldName;
    UserRecord user;
    StoreStatus status;
  };
  // ROOT collides with root once the case is folded, so renaming alice to it is AlreadyExists.
  const Row rows[] = {
      {"nobody", {"nobody2", "", "Students", ""}, StoreStatus::NotFound},
      {"alice", {"alice", "", "No Group", ""}, StoreStatus::NotFound},
      {"alice", {"ROOT", "", "Students", ""}, StoreStatus::AlreadyExists},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(store->UpdateUser(row.oldName, row.user), row.status) << row.user.name;
  }
  const auto alice = store->FindUser("alice");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->alias, "Alice A");
  EXPECT_EQ(alice->group, "Students");
  EXPECT_EQ(store->ScoresFor("alice").size(), 1u);
  EXPECT_EQ(store->FindUser("root")->group, "Admins");
}

TEST_P(StoreTest, ChangesCommittedTogetherSucceedOrFailEachOnItsOwn) {
  store->PutTest({"t1", "First", "doc"});
  // Each change succeeds or fails on its own. A failed change's writes are undone while the others
  // commit, and the result has one entry per change, null for success.
  const std::vector<std::exception_ptr> failures = store->CommitTogether({
      [](Store& changing) {
        changing.RecordScore({"alice", "t1", "First", "1/2", "TestScore"});
      },
      [](Store& changing) {
        // Half done when the database refuses it: what it wrote goes with it.
        changing.RecordScore({"alice", "t1", "First", "lost", "TestScore"});
        // Removing Students throws because alice is in it, which also undoes the "lost" score
        // written just before.
        changing.RemoveGroup("Students");
      },
      [](Store& changing) { changing.SaveSession("alice", "t1", "kept"); },
      [](Store&) { throw StoreError("not the store's own"); },
  });
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_FALSE(failures[0]);
  EXPECT_THROW(std::rethrow_exception(failures[1]), StoreError);
  EXPECT_FALSE(failures[2]);
  EXPECT_THROW(std::rethrow_exception(failures[3]), StoreError);

  EXPECT_EQ(store->ScoresFor("alice"),
            (std::vector<ScoreRecord>{{"alice", "t1", "First", "1/2", "TestScore"}}));
  EXPECT_EQ(store->FindSession("alice", "t1"), "kept");
  EXPECT_TRUE(store->FindGroup("Students"));
  // Changes on their own go on as before.
  EXPECT_EQ(store->AddGroup({"Guests", "", ""}), StoreStatus::Ok);
  // No changes give an empty result.
  EXPECT_TRUE(store->CommitTogether({}).empty());
}

/// Four entries over three days, the second day the whole of it long.
class StoreGradebookTest : public EmptyStoreTest {
 protected:
  void SetUp() override {
    EmptyStoreTest::SetUp();
    if (IsSkipped()) return;
    // The times straddle midnight: the last second of the 1st, both ends of the 2nd, and the first
    // second of the 3rd. A day filter must therefore take whole days and nothing past them.
    Record(LocalTime(2026, 3, 1, 23, 59, 59), {"alice", "t1", "First", "1/2", "TestScore"});
    Record(LocalTime(2026, 3, 2, 0, 0, 0), {"Alice", "t2", "Second", "Pass", "TestScoreCustom"});
    Record(LocalTime(2026, 3, 2, 23, 59, 59), {"bob", "t1", "First", "2/2", "TestScore"});
    Record(LocalTime(2026, 3, 3, 0, 0, 0), {"alice", "t1", "First", "0/2", "TestScore"});
  }

  void Record(std::chrono::system_clock::time_point when, const ScoreRecord& score) {
    // The store reads clock when it records a score, so now must be set first.
    clock.now = when;
    store->RecordScore(score);
  }

  // The scores found, in the order returned.
  std::vector<std::string> Found(const GradebookFilter& filter) {
    std::vector<std::string> found;
    for (const GradebookEntry& entry : store->SearchScores(filter)) {
      found.push_back(entry.score.userName + " " + entry.score.score);
    }
    return found;
  }
};

INSTANTIATE_TEST_SUITE_P(, StoreGradebookTest, ::testing::ValuesIn(kImplementations),
                         ImplementationName);

TEST_P(StoreGradebookTest, EntriesCarryTheirNumberAndLocalTime) {
  // The filter holds from date, to date, user, test and limit. Empty fields match everything.
  const auto entries = store->SearchScores({"", "", "", "", 10});
  ASSERT_EQ(entries.size(), 4u);
  // submittedAt is the local time that was set, written to the second.
  EXPECT_EQ(entries[0].submittedAt, "2026-03-01 23:59:59");
  EXPECT_EQ(entries[3].submittedAt, "2026-03-03 00:00:00");
  // Entry numbers rise in recording order.
  EXPECT_LT(entries[0].id, entries[1].id);
  EXPECT_EQ(entries[1].score, (ScoreRecord{"Alice", "t2", "Second", "Pass", "TestScoreCustom"}));
}

TEST_P(StoreGradebookTest, FiltersTakeWholeDaysAndIgnoreLetterCase) {
  struct Row {
    GradebookFilter filter;
    std::vector<std::string> found;
  };
  // Some rows depend on this data. From the 2nd to the 2nd takes both entries of that day. A from
  // date after the to date matches nothing. A user matches only whole names, so ali finds nothing.
  // A test matches by identifier (T2) or by name (first), without regard to case.
  const Row rows[] = {
      {{"2026-03-02", "2026-03-02", "", "", 10}, {"Alice Pass", "bob 2/2"}},
      {{"2026-03-02", "", "", "", 10}, {"Alice Pass", "bob 2/2", "alice 0/2"}},
      {{"", "2026-03-01", "", "", 10}, {"alice 1/2"}},
      {{"2026-03-04", "", "", "", 10}, {}},
      {{"2026-03-03", "2026-03-01", "", "", 10}, {}},
      {{"2026-02-28", "2026-03-31", "", "", 10},
       {"alice 1/2", "Alice Pass", "bob 2/2", "alice 0/2"}},
      {{"", "", "ALICE", "", 10}, {"alice 1/2", "Alice Pass", "alice 0/2"}},
      {{"", "", "ali", "", 10}, {}},
      {{"", "", "", "T2", 10}, {"Alice Pass"}},
      {{"", "", "", "first", 10}, {"alice 1/2", "bob 2/2", "alice 0/2"}},
      {{"", "", "alice", "First", 10}, {"alice 1/2", "alice 0/2"}},
      // A cap keeps the latest entries, oldest first.
      {{"", "", "", "", 2}, {"bob 2/2", "alice 0/2"}},
      {{"", "", "", "", 0}, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Found(row.filter), row.found)
        << row.filter.fromDate << "|" << row.filter.toDate << "|" << row.filter.userName << "|"
        << row.filter.test << "|" << row.filter.limit;
  }
}

TEST_P(StoreGradebookTest, CountsAUsersEntriesWhateverTheLetterCase) {
  // ALICE counts both the alice and the Alice entries.
  EXPECT_EQ(store->CountScores("ALICE"), 3u);
  EXPECT_EQ(store->CountScores("bob"), 1u);
  EXPECT_EQ(store->CountScores("nobody"), 0u);
}

TEST_P(StoreGradebookTest, EntryIsRemovedByItsNumber) {
  const auto entries = store->SearchScores({"", "", "bob", "", 10});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(store->RemoveScore(entries[0].id), StoreStatus::Ok);
  // The number is gone once removed, so removing it again is NotFound.
  EXPECT_EQ(store->RemoveScore(entries[0].id), StoreStatus::NotFound);
  EXPECT_EQ(store->CountScores("bob"), 0u);
  EXPECT_EQ(store->CountScores("alice"), 3u);
}

}  // namespace
}  // namespace orvane::server
