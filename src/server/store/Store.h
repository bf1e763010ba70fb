#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane::server {

/// A group of users: the permission flags the client reads ("1,0,0"; flag 0 is
/// administration) and the text that describes what the group may do.
struct GroupRecord {
  std::string name;
  std::string permissions;
  std::string authorization;
};

/// An account. The password is only ever held as its Argon2id hash string.
struct UserRecord {
  std::string name;
  std::string alias;
  std::string group;
  std::string passwordHash;
};

/// One test as the client lists it.
struct TestSummary {
  std::string id;
  std::string name;
  bool preview = false;
};

/// One test with its document, byte for byte as it goes out to the client that opens it.
struct TestRecord {
  std::string id;
  std::string name;
  std::string document;
  /// A preview is for trying the test before the exam: its scores go into no gradebook and
  /// taking it withdraws it from no one. Importing the document again without the flag makes
  /// it an ordinary test.
  bool preview = false;
};

/// One gradebook entry. The user and test are kept as text, so the entry outlives both.
struct ScoreRecord {
  std::string userName;
  std::string testId;
  std::string testName;
  /// What the client sent: "wc/wt" for a weighted score, the script's text for a custom one;
  /// empty when the test ended with nothing answered and the client sent no score.
  std::string score;
  /// The command code that brought it: `kTestScoreCommand` or `kTestScoreCustomCommand`.
  std::string kind;
  /// For a weighted score, the server's own count "wc/wt" of the answers kept with the attempt,
  /// the questions missing from the required number counted as wrong: the grade of record.
  /// Empty for a custom score and for entries older than the count.
  std::string recount{};
  /// The grade of record: the server's count where there is one, else what was sent.
  const std::string& Recorded() const { return recount.empty() ? score : recount; }
  /// The client's weighted score is not what the server counted.
  bool Differs() const { return !recount.empty() && !score.empty() && recount != score; }
  bool operator==(const ScoreRecord&) const = default;
};

/// A gradebook entry as a search finds it: its number, when it was recorded (the server's local
/// time, "2026-12-16 09:30:00", so the text sorts as the time does) and the score.
struct GradebookEntry {
  std::int64_t id = 0;
  std::string submittedAt;
  ScoreRecord score;
};

/// What a gradebook search asks for. Dates are days of the server's local calendar written
/// "YYYY-MM-DD", both bounds included; an empty bound, user or test is no condition. The user
/// is matched by name and the test by identifier or name, letter case aside.
struct GradebookFilter {
  std::string fromDate;
  std::string toDate;
  std::string userName;
  std::string test;
  /// At most this many entries: the latest ones when more match.
  std::size_t limit = 0;
};

/// A stored picture as the operator lists it.
struct PictureSummary {
  std::string name;
  std::size_t size = 0;
};

/// The expected outcomes of a change.
enum class StoreStatus { Ok, AlreadyExists, NotFound };

/// Where an attempt at a test stands.
enum class AttemptState : std::int64_t { Open = 0, Scored = 1, Withdrawn = 2, Booted = 3 };

/// One user's attempt at one test as the server keeps it from "GetTest" to its score: what the
/// client reported (the session text: order, answers, variables), the seconds it has used, and
/// the sign-in that wrote it last. There is one per user and test, the latest.
struct AttemptRecord {
  std::string userName;
  std::string testId;
  /// The generation of the sign-in that wrote it (NewSignInGeneration): a write from an older
  /// sign-in of the same user is refused once a newer one has written.
  std::int64_t signIn = 0;
  std::string data;
  std::int64_t secondsUsed = 0;
  AttemptState state = AttemptState::Open;
  bool operator==(const AttemptRecord&) const = default;
};

/// How WriteAttempt treats the attempt already kept.
enum class AttemptWriteMode {
  /// A fresh attempt: replaces the kept one, whatever its state, unless a newer sign-in wrote it.
  Start,
  /// The same attempt going on (or ending, by the record's state): written only while the kept
  /// one is open and no newer sign-in wrote it; made when there is none.
  Continue,
};

/// What came of WriteAttempt.
enum class AttemptWriteStatus {
  Written,
  /// A newer sign-in of the user wrote the attempt; nothing was changed.
  NewerSignIn,
  /// The attempt is no longer open (scored, withdrawn or booted); nothing was changed.
  Closed,
  /// The user or the test does not exist.
  NotFound,
};

/// The storage could not be read or written (disk full, file damaged); requests that meet it
/// fail as a whole and the server goes on.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Everything the server keeps. Names of users and groups are found without regard to
/// letter case. One object is used from one thread at a time: the io thread's for reading and
/// most changes, another for the changes committed off the io thread.
class Store {
 public:
  /// A change that CommitTogether runs on this store.
  using Change = std::function<void(Store&)>;

  virtual ~Store() = default;

  /// Runs the changes in order in one transaction, committed once at the end, each in a
  /// savepoint of its own: a change that throws is undone alone, and its exception is returned
  /// in its place (null where a change was committed). When the commit itself fails, every
  /// change gets its error.
  virtual std::vector<std::exception_ptr> CommitTogether(const std::vector<Change>& changes) = 0;

  virtual StoreStatus AddGroup(const GroupRecord& group) = 0;
  virtual std::optional<GroupRecord> FindGroup(const std::string& name) = 0;
  virtual std::vector<GroupRecord> Groups() = 0;
  /// NotFound when there is no such group. The caller checks that no user is in it: the
  /// database refuses to leave users without a group (a StoreError).
  virtual StoreStatus RemoveGroup(const std::string& name) = 0;

  /// NotFound when the user's group does not exist.
  virtual StoreStatus AddUser(const UserRecord& user) = 0;
  virtual std::optional<UserRecord> FindUser(const std::string& name) = 0;
  virtual StoreStatus SetPasswordHash(const std::string& name, const std::string& hash) = 0;
  virtual StoreStatus RemoveUser(const std::string& name) = 0;
  virtual std::vector<UserRecord> Users() = 0;
  /// Changes the account known as `oldName` to `user` (name, alias, group, and the password
  /// hash unless it is empty) in one transaction; a new name takes his gradebook entries along,
  /// and his sessions and grants follow him. NotFound when the user or the group does not
  /// exist, AlreadyExists when another user has the new name.
  virtual StoreStatus UpdateUser(const std::string& oldName, const UserRecord& user) = 0;

  /// Adds the test or replaces the name and document of the one with this identifier.
  virtual void PutTest(const TestRecord& test) = 0;
  /// Every test, in the order they were first imported.
  virtual std::vector<TestSummary> Tests() = 0;
  /// Removes the test with its grants, withdrawals and saved sessions; its gradebook entries
  /// stay. NotFound when there is no such test.
  virtual StoreStatus RemoveTest(const std::string& testId) = 0;
  /// NotFound when the test or the group does not exist; granting twice is Ok.
  virtual StoreStatus GrantTestToGroup(const std::string& testId, const std::string& group) = 0;
  /// NotFound when the test or the group does not exist or the group was not granted it.
  virtual StoreStatus RevokeTestFromGroup(const std::string& testId, const std::string& group) = 0;
  /// Lets the user take the test again: a withdrawal is lifted, and he is granted it himself
  /// unless his group may take it. NotFound when the user or the test does not exist.
  virtual StoreStatus GrantTestToUser(const std::string& testId, const std::string& userName) = 0;
  /// The tests the user may take, through his group or granted to him alone, by identifier.
  virtual std::vector<TestSummary> TestsFor(const std::string& userName) = 0;
  /// The test, only when the user may take it.
  virtual std::optional<TestRecord> FindTestFor(const std::string& userName,
                                                const std::string& testId) = 0;
  /// Withdraws the test from the user alone, whichever way he was granted it; NotFound when
  /// the user or the test does not exist.
  virtual StoreStatus WithdrawTest(const std::string& userName, const std::string& testId) = 0;

  /// Adds the score to the gradebook and ends the user's saved session of that test, in one
  /// committed transaction: once this returns, the score is on disk.
  virtual void RecordScore(const ScoreRecord& score) = 0;
  /// The user's scores, oldest first.
  virtual std::vector<ScoreRecord> ScoresFor(const std::string& userName) = 0;
  /// The entries the filter matches, oldest first.
  virtual std::vector<GradebookEntry> SearchScores(const GradebookFilter& filter) = 0;
  /// Removes one gradebook entry by its number; NotFound when there is none.
  virtual StoreStatus RemoveScore(std::int64_t id) = 0;
  /// How many gradebook entries the user has.
  virtual std::size_t CountScores(const std::string& userName) = 0;
  /// How many gradebook entries there are in all.
  virtual std::size_t CountAllScores() = 0;

  /// Keeps the session text of a user and test, replacing an earlier one; NotFound when the
  /// user or the test does not exist.
  virtual StoreStatus SaveSession(const std::string& userName, const std::string& testId,
                                  const std::string& data) = 0;
  virtual std::optional<std::string> FindSession(const std::string& userName,
                                                 const std::string& testId) = 0;
  /// Forgets the user's saved session of the test, if there is one.
  virtual void EndSession(const std::string& userName, const std::string& testId) = 0;

  /// A number larger than every one handed out before, by any process on the database, for the
  /// sign-in that asks for it.
  virtual std::int64_t NewSignInGeneration() = 0;
  /// Writes the attempt as the mode says, in one statement, so two processes writing at once
  /// cannot both win.
  virtual AttemptWriteStatus WriteAttempt(const AttemptRecord& attempt, AttemptWriteMode mode) = 0;
  virtual std::optional<AttemptRecord> FindAttempt(const std::string& userName,
                                                   const std::string& testId) = 0;

  /// Adds or replaces a picture under its file name (found without regard to letter case).
  virtual void PutPicture(const std::string& name, const std::string& bytes) = 0;
  virtual std::optional<std::string> FindPicture(const std::string& name) = 0;
  /// Whether a test the user may take names the picture anywhere in its document (a question's
  /// picture or a script's), letter case aside.
  virtual bool MayViewPicture(const std::string& userName, const std::string& name) = 0;
  /// Every picture, by name.
  virtual std::vector<PictureSummary> Pictures() = 0;
  /// NotFound when there is no picture of that name.
  virtual StoreStatus RemovePicture(const std::string& name) = 0;
};

}  // namespace orvane::server
