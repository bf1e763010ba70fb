#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/quiz/SessionRecording.h"
#include "core/session/Permissions.h"

namespace orvane::server {

/// What the server knows about the client on one connection.
struct SessionState {
  /// Set when the connection was accepted over the connection limit: every request, the
  /// greeting first of all, is answered with an init failure carrying this reason.
  std::string initRefusal;
  /// The greeting's reply told this client "UseNTAuth=True"; such a client ends when the
  /// server closes the connection after its logout.
  bool ntAuthOffered = false;
  bool signedIn = false;
  bool signedInByIdentity = false;
  std::string userName;  ///< as stored, whatever letter case the client typed
  std::string group;
  std::string permissions;
  std::string computerName;  ///< the workstation's word; for the log only
  /// The test the client opened last; progress reports and saves refer to it.
  std::string testId;
  /// What the client reported about that test since it was opened or its session resumed.
  SessionRecording progress;
  /// The parameter of the last test state report, such as "Correct #3".
  std::string testState;
  /// The last "Question#" report of that test: the question he is on, as the administrators
  /// watching him see it.
  std::optional<QuestionProgress> lastProgress;
  /// That test was scored; the test stays named, since a withdrawal after scoring refers to it,
  /// but he is no longer taking it.
  bool testScored = false;

  /// The generation of this sign-in, from the store at its first test; 0 until then. The
  /// attempts it writes carry it, so a newer sign-in's writes fence this one's off.
  std::int64_t signInGeneration = 0;
  /// A newer sign-in of the same user wrote the open test's attempt: this one's saves and score
  /// are refused.
  bool attemptSuperseded = false;
  /// The test the operator booted him from in this sign-in: its score, saves and reopening are
  /// refused until he signs in again.
  std::string bootedFrom;
  /// The attempt's clock runs: from the first report of a fresh attempt, or from its resumption.
  bool attemptRunning = false;
  /// The kept attempt is this one (written or taken over), so writes go on with it rather than
  /// start it afresh.
  bool attemptKept = false;
  /// Something was reported that is not yet written.
  bool attemptChanged = false;
  /// Seconds used before this connection took the attempt up, when it did, and the seconds used
  /// as of the last report.
  std::int64_t secondsBefore = 0;
  std::chrono::steady_clock::time_point runningSince{};
  std::int64_t secondsAtLastReport = 0;

  /// Help-desk staff: users with the administration permission. They watch the help-desk
  /// queue, open the staff's private channels and bring users into channels.
  bool IsStaff() const { return signedIn && HasPermission(permissions, Permission::AdminTools); }

  /// Starts recording a test afresh.
  void OpenTest(std::string id) {
    testId = std::move(id);
    progress = SessionRecording{};
    testState.clear();
    lastProgress.reset();
    testScored = false;
    attemptSuperseded = false;
    attemptRunning = false;
    attemptKept = false;
    attemptChanged = false;
    secondsBefore = 0;
    secondsAtLastReport = 0;
  }

  /// Starts or goes on with the attempt's clock and notes the time used as of now.
  void NoteReport(std::chrono::steady_clock::time_point now) {
    if (!attemptRunning) {
      attemptRunning = true;
      runningSince = now;
    }
    secondsAtLastReport =
        secondsBefore +
        std::chrono::duration_cast<std::chrono::seconds>(now - runningSince).count();
  }

  /// The test he is taking now: the open test until it is scored.
  std::string TakingTest() const { return testScored ? std::string() : testId; }

  /// Forgets the signed-in user and keeps what belongs to the connection.
  void SignOut() {
    signedIn = false;
    signedInByIdentity = false;
    userName.clear();
    group.clear();
    permissions.clear();
    computerName.clear();
    signInGeneration = 0;
    bootedFrom.clear();
    OpenTest({});
  }
};

}  // namespace orvane::server
