/*
 * Takes the client's reports on a test in progress and its saved sessions. Each report first
 * checks that a test is open, then updates the session's progress recording, notes the report time
 * and marks the attempt changed through AttemptRecorder. SaveSession writes an Open snapshot of
 * the attempt and then the saved session in one commit, and answers by the write's status.
 * GetSession, also on the commits queue, takes over an open attempt by stamping this sign-in's
 * generation, falling back to the saved session. SendSession then rebuilds the session's recording
 * from what was found and replies.
 */
#include "server/service/testing/ProgressService.h"

#include <algorithm>
#include <chrono>

#include "core/quiz/Countdown.h"
#include "core/quiz/QuestionOrder.h"
#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"
#include "core/quiz/TestSettings.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

// The reports expect no reply; one that cannot be read, or comes with no test open, is dropped.
using Report = std::function<void(SessionState& session, const CommandMessage& message)>;
using Recorded = std::function<void(Request& request)>;

// A report with no test open is logged at debug level and dropped without a reply.
bool TestOpen(Request& request) {
  if (!request.Session().testId.empty()) return true;
  Log::Debug("{}: '{}' with no test open", request.PeerText(),
             LogText(request.Message().RequestCC));
  return false;
}

Dispatcher::Handler Recording(Recorded record) {
  return [record = std::move(record)](Request& request) {
    if (TestOpen(request)) record(request);
  };
}

// "Question#" is also the question the administrators watching him see.
Dispatcher::Handler RecordingQuestions(const ActivityNotifier& activity,
                                       AttemptRecorder& attempts) {
  // activity and attempts are captured by reference, so both must outlive the dispatcher's
  // handlers.
  return [&activity, &attempts](Request& request) {
    if (!TestOpen(request)) return;
    const CommandMessage& message = request.Message();
    auto progress = QuestionProgress::Parse(message.RequestParam, message.RequestData);
    if (!progress) return;
    SessionState& session = request.Session();
    // A progress report the recording refuses is dropped whole: lastProgress is kept and the
    // attempt is not marked changed.
    if (!session.progress.RecordProgress(*progress)) {
      Log::Warn("{}: progress report past the session's bounds dropped", request.PeerText());
      return;
    }
    // The progress is moved only after RecordProgress has used it, and it is not read again.
    session.lastProgress = std::move(progress);
    session.NoteReport(std::chrono::steady_clock::now());
    attempts.Changed(request.Sender());
    activity.Reported(*request.Sender(), ClientActivity::AnsweredQuestion);
  };
}

void NoTestToSave(Request& request) {
  request.Reply(kOtherErrorCommand, "", "There is no open test to save.");
}

// The session the client resumes: the kept attempt's clock, not the one of the last save, is
// what the time left goes on from.
SessionData WithServerClock(SessionData session, std::int64_t timeLimit, std::int64_t secondsUsed) {
  // The elapsed variable is set even when there is no limit. With a limit of 600 and 450 seconds
  // used, time left is "150"; with 700 used it is "1".
  bool hasTimeLeft = false;
  for (SessionVariable& variable : session.variables) {
    if (variable.name == kElapsedVariable) variable.value = std::to_string(secondsUsed);
    if (variable.name == kTimeLeftVariable) hasTimeLeft = true;
  }
  if (timeLimit <= 0) return session;
  // One second left at least, so the clock runs out at its next tick rather than never.
  const std::string left = std::to_string(std::max<std::int64_t>(timeLimit - secondsUsed, 1));
  // A missing time-left variable is appended, then the loop sets every time-left variable to the
  // same value.
  if (!hasTimeLeft) session.variables.push_back({kTimeLeftVariable, left});
  for (SessionVariable& variable : session.variables) {
    if (variable.name == kTimeLeftVariable) variable.value = left;
  }
  return session;
}

std::int64_t TimeLimitOf(const std::string& document) {
  TestSettings settings;
  // Only the text up to the first '\r' is read as the header. With no '\r', find gives npos and
  // the whole document is read.
  PhraseHeader(settings, std::string_view(document).substr(0, document.find('\r')));
  return settings.TimeLimit;
}

// What a resumption finds: the attempt left open (taken over by this sign-in), else the saved
// session; with no saved state the reply names no question, and the client starts anew.
struct Resumption {
  // Nullopt means nothing was saved, and the reply then names no question.
  std::optional<std::string> data;
  std::int64_t secondsUsed = 0;
  std::int64_t timeLimit = 0;
  bool fromAttempt = false;
  bool newerSignIn = false;
};

void SendSession(Request& request, const Resumption& found) {
  SessionState& session = request.Session();
  // A superseded resumption marks the session and replies with an error, leaving the progress
  // recording as it was.
  if (found.newerSignIn) {
    session.attemptSuperseded = true;
    request.Reply(kOtherErrorCommand, "",
                  "This test is being taken in a newer sign-in of yours; this one can no longer "
                  "go on with it.");
    return;
  }
  // With nothing found, the recording starts from an empty SessionData.
  const SessionData saved = found.data ? SessionData::Parse(*found.data) : SessionData{};
  session.progress = SessionRecording(saved);
  session.attemptKept = found.fromAttempt;
  session.secondsBefore = found.secondsUsed;
  session.secondsAtLastReport = found.secondsUsed;
  session.attemptRunning = false;
  // The report clock starts only when there is state to go on with.
  if (found.data) session.NoteReport(std::chrono::steady_clock::now());
  // Only an attempt taken over gets its clock rewritten; a saved session is sent as it was saved.
  const SessionData sent = found.fromAttempt ? WithServerClock(session.progress.Data(),
                                                               found.timeLimit, found.secondsUsed)
                                             : session.progress.Data();
  request.Reply(kSessionDataCommand, "", sent.Build());
}

}  // namespace

void ProgressService::Register(Dispatcher& dispatcher) {
  // Every report goes into the attempt, which is kept on the disk within about a second.
  auto recording = [this](Report report) {
    // Each report is applied first, then its time is noted, then the attempt is marked for the
    // next write.
    return Recording([this, report = std::move(report)](Request& request) {
      report(request.Session(), request.Message());
      request.Session().NoteReport(std::chrono::steady_clock::now());
      m_attempts.Changed(request.Sender());
    });
  };
  dispatcher.Add(kQuestionOrderCommand, Access::SignedIn,
                 recording([](SessionState& session, const CommandMessage& message) {
                   session.progress.SetOrder(message.RequestData);
                 }));
  dispatcher.Add(kQuestionProgressCommand, Access::SignedIn,
                 RecordingQuestions(m_context.activity, m_attempts));
  dispatcher.Add(kVariableChangeCommand, Access::SignedIn,
                 recording([](SessionState& session, const CommandMessage& message) {
                   session.progress.SetVariable(message.RequestParam, message.RequestData);
                 }));
  dispatcher.Add(kSessionSaveCommand, Access::SignedIn,
                 [this](Request& request) { SaveSession(request); });
  dispatcher.Add(kGetSessionCommand, Access::SignedIn,
                 [this](Request& request) { GetSession(request); });
}

void ProgressService::SaveSession(Request& request) {
  SessionState& session = request.Session();
  // A booted user has no test open, so this check must come before the no-test reply to tell him
  // why.
  if (session.testId.empty() && !session.bootedFrom.empty()) {
    request.Reply(kOtherErrorCommand, "",
                  "You have been booted from this test: your answers are no longer recorded.");
    return;
  }
  // A scored attempt counts as no test to save.
  if (session.testId.empty() || session.testScored) return NoTestToSave(request);
  if (session.attemptSuperseded) {
    request.Reply(kOtherErrorCommand, "",
                  "This test was taken up in a newer sign-in of yours; this save is not kept.");
    return;
  }
  // The attempt is written first: a newer sign-in's attempt is never overwritten by this one.
  const AttemptRecord attempt = AttemptRecorder::Snapshot(session, AttemptState::Open);
  const AttemptWriteMode mode = AttemptRecorder::ModeFor(session);
  // Cleared because this commit writes the snapshot taken just above.
  session.attemptChanged = false;
  StoreThen(
      m_context.commits, request,
      [attempt, mode](Store& store) {
        // A test withdrawn or taken away since it was opened keeps no session.
        if (!store.FindTestFor(attempt.userName, attempt.testId)) {
          // A test the user may no longer take is answered as no open test.
          return AttemptWriteStatus::NotFound;
        }
        const AttemptWriteStatus written = store.WriteAttempt(attempt, mode);
        // A refused attempt write leaves the saved session untouched.
        if (written != AttemptWriteStatus::Written) return written;
        return store.SaveSession(attempt.userName, attempt.testId, attempt.data) == StoreStatus::Ok
                   ? AttemptWriteStatus::Written
                   : AttemptWriteStatus::NotFound;
      },
      [attempt](Request& saved, AttemptWriteStatus status) {
        SessionState& now = saved.Session();
        // The session may have opened another test before the commit returned, so its flags are
        // set only while it is still on this test.
        const bool same = now.testId == attempt.testId;
        switch (status) {
          case AttemptWriteStatus::Written:
            if (same) now.attemptKept = true;
            Log::Info("{}: {} saved a session of test '{}'", saved.PeerText(), attempt.userName,
                      attempt.testId);
            saved.Reply(kSessionSaveOkCommand, "", "");
            return;
          case AttemptWriteStatus::NewerSignIn:
            if (same) now.attemptSuperseded = true;
            saved.Reply(kOtherErrorCommand, "",
                        "This test was taken up in a newer sign-in of yours; this save is not "
                        "kept.");
            return;
          case AttemptWriteStatus::Closed:
            saved.Reply(kOtherErrorCommand, "",
                        "This attempt has ended (scored, withdrawn or booted); the save is not "
                        "kept.");
            return;
          case AttemptWriteStatus::NotFound:
            return NoTestToSave(saved);
        }
      });
}

void ProgressService::GetSession(Request& request) {
  const SessionState& session = request.Session();
  // Without a test or with generation zero, no take-over is tried and the client starts anew.
  if (session.testId.empty() || session.signInGeneration == 0) {
    return SendSession(request, Resumption{});
  }
  // A commit: an attempt left open is taken over by this sign-in in the same transaction that
  // reads it, so the older sign-in's later writes are refused.
  StoreThen(
      m_context.commits, request,
      [userName = session.userName, testId = session.testId,
       generation = session.signInGeneration](Store& store) {
        Resumption found;
        std::optional<AttemptRecord> attempt = store.FindAttempt(userName, testId);
        // Only an Open attempt is taken over; a scored, withdrawn or booted one falls to the saved
        // session.
        if (attempt && attempt->state == AttemptState::Open) {
          // The store refuses the write with NewerSignIn when a newer generation already holds the
          // attempt.
          attempt->signIn = generation;
          switch (store.WriteAttempt(*attempt, AttemptWriteMode::Continue)) {
            case AttemptWriteStatus::Written: {
              found.data = attempt->data;
              found.secondsUsed = attempt->secondsUsed;
              found.fromAttempt = true;
              // When the test is not found, timeLimit stays 0 and WithServerClock rewrites only
              // the elapsed time.
              if (const auto test = store.FindTestFor(userName, testId)) {
                found.timeLimit = TimeLimitOf(test->document);
              }
              return found;
            }
            case AttemptWriteStatus::NewerSignIn:
              found.newerSignIn = true;
              return found;
            // An attempt that ended or vanished before the write falls through to the saved
            // session.
            case AttemptWriteStatus::Closed:
            case AttemptWriteStatus::NotFound:
              break;
          }
        }
        found.data = store.FindSession(userName, testId);
        return found;
      },
      &SendSession);
}

}  // namespace orvane::server
