#include "server/service/testing/ProgressService.h"

#include <spdlog/spdlog.h>

#include "core/quiz/QuestionOrder.h"
#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"
#include "core/quiz/TestState.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

// The reports expect no reply; one that cannot be read, or comes with no test open, is dropped.
using Report = std::function<void(SessionState& session, const CommandMessage& message)>;

bool TestOpen(Request& request) {
  if (!request.Session().testId.empty()) return true;
  spdlog::debug("{}: '{}' with no test open", request.PeerText(),
                LogText(request.Message().RequestCC));
  return false;
}

Dispatcher::Handler Recording(Report report) {
  return [report = std::move(report)](Request& request) {
    if (TestOpen(request)) report(request.Session(), request.Message());
  };
}

// "Question#" is also the question the administrators watching him see.
Dispatcher::Handler RecordingQuestions(const ActivityNotifier& activity) {
  return [&activity](Request& request) {
    if (!TestOpen(request)) return;
    const CommandMessage& message = request.Message();
    auto progress = QuestionProgress::Parse(message.RequestParam, message.RequestData);
    if (!progress) return;
    SessionState& session = request.Session();
    if (!session.progress.RecordProgress(*progress)) {
      spdlog::warn("{}: progress report past the session's bounds dropped", request.PeerText());
      return;
    }
    session.lastProgress = std::move(progress);
    activity.Reported(*request.Sender(), ClientActivity::AnsweredQuestion);
  };
}

void NoTestToSave(Request& request) {
  request.Reply(kOtherErrorCommand, "", "There is no open test to save.");
}

// With nothing saved the reply names no question, and the client starts the test anew.
void SendSession(Request& request, const std::optional<std::string>& saved) {
  SessionState& session = request.Session();
  session.progress = SessionRecording(saved ? SessionData::Parse(*saved) : SessionData{});
  request.Reply(kSessionDataCommand, "", session.progress.Data().Build());
}

}  // namespace

void ProgressService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kQuestionOrderCommand, Access::SignedIn,
                 Recording([](SessionState& session, const CommandMessage& message) {
                   session.progress.SetOrder(message.RequestData);
                 }));
  dispatcher.Add(kTestStateCommand, Access::SignedIn,
                 Recording([](SessionState& session, const CommandMessage& message) {
                   if (TestState::Parse(message.RequestParam)) {
                     session.testState = message.RequestParam;
                   }
                 }));
  dispatcher.Add(kQuestionProgressCommand, Access::SignedIn,
                 RecordingQuestions(m_context.activity));
  dispatcher.Add(kVariableChangeCommand, Access::SignedIn,
                 Recording([](SessionState& session, const CommandMessage& message) {
                   session.progress.SetVariable(message.RequestParam, message.RequestData);
                 }));
  dispatcher.Add(kSessionSaveCommand, Access::SignedIn,
                 [this](Request& request) { SaveSession(request); });
  dispatcher.Add(kGetSessionCommand, Access::SignedIn,
                 [this](Request& request) { GetSession(request); });
}

void ProgressService::SaveSession(Request& request) {
  const SessionState& session = request.Session();
  if (session.testId.empty()) return NoTestToSave(request);
  StoreThen(
      m_context.commits, request,
      [userName = session.userName, testId = session.testId,
       data = session.progress.Data().Build()](Store& store) {
        // A test withdrawn or taken away since it was opened keeps no session.
        if (!store.FindTestFor(userName, testId)) return StoreStatus::NotFound;
        return store.SaveSession(userName, testId, data);
      },
      [userName = session.userName, testId = session.testId](Request& saved, StoreStatus status) {
        if (status != StoreStatus::Ok) return NoTestToSave(saved);
        spdlog::info("{}: {} saved a session of test '{}'", saved.PeerText(), userName, testId);
        saved.Reply(kSessionSaveOkCommand, "", "");
      });
}

void ProgressService::GetSession(Request& request) {
  const SessionState& session = request.Session();
  if (session.testId.empty()) return SendSession(request, std::nullopt);
  StoreThen(
      m_context.reads, request,
      [userName = session.userName, testId = session.testId](Store& store) {
        return store.FindSession(userName, testId);
      },
      &SendSession);
}

}  // namespace orvane::server
