/*
 * Records what the client reports about its open test into the connection's session state, and
 * saves or restores that state through the store. Four report commands are wrapped by Recording,
 * which drops them when no test is open and never replies. The save and fetch commands do answer
 * the client. GetSession replaces the session's progress with the saved copy, overwriting anything
 * reported before it, while SaveSession writes what the reports have built up.
 */
#include "server/service/ProgressService.h"

#include <spdlog/spdlog.h>

#include "core/quiz/QuestionOrder.h"
#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"
#include "core/quiz/TestState.h"
#include "server/LogText.h"
#include "server/net/Connection.h"

namespace orvane::server {
namespace {

// The reports expect no reply; one that cannot be read, or comes with no test open, is dropped.
using Report = std::function<void(SessionState& session, const CommandMessage& message)>;

// Wraps a report into a dispatcher handler that first checks the session for an open test, so no
// report lambda has to.
Dispatcher::Handler Recording(Report report) {
  return [report = std::move(report)](Connection& connection, const CommandMessage& message) {
    SessionState& session = connection.Session();
    if (session.testId.empty()) {
      spdlog::debug("{}: '{}' with no test open", connection.PeerText(),
                    LogText(message.RequestCC));
      return;
    }
    report(session, message);
  };
}

}  // namespace

void ProgressService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kQuestionOrderCommand, Access::SignedIn,
                 Recording([](SessionState& session, const CommandMessage& message) {
                   session.progress.order = message.RequestData;
                 }));
  dispatcher.Add(kTestStateCommand, Access::SignedIn,
                 Recording([](SessionState& session, const CommandMessage& message) {
                   // An unreadable test state is ignored and the previous one stays.
                   if (TestState::Parse(message.RequestParam)) {
                     session.testState = message.RequestParam;
                   }
                 }));
  dispatcher.Add(
      kQuestionProgressCommand, Access::SignedIn,
      Recording([](SessionState& session, const CommandMessage& message) {
        // The parse needs both the parameter and the data; a pair that does not parse is dropped
        // without a reply.
        if (auto progress = QuestionProgress::Parse(message.RequestParam, message.RequestData)) {
          session.progress.RecordProgress(*progress);
        }
      }));
  dispatcher.Add(kVariableChangeCommand, Access::SignedIn,
                 Recording([](SessionState& session, const CommandMessage& message) {
                   session.progress.SetVariable(message.RequestParam, message.RequestData);
                 }));
  dispatcher.Add(kSessionSaveCommand, Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   SaveSession(connection, message);
                 });
  dispatcher.Add(kGetSessionCommand, Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   GetSession(connection, message);
                 });
}

void ProgressService::SaveSession(Connection& connection, const CommandMessage&) {
  const SessionState& session = connection.Session();
  // A test withdrawn or taken away since it was opened keeps no session.
  if (session.testId.empty() || !m_context.store.FindTestFor(session.userName, session.testId)) {
    connection.Reply("Error->Other", "", "There is no open test to save.");
    return;
  }
  // A store status other than Ok gets the same answer as having no open test.
  if (m_context.store.SaveSession(session.userName, session.testId, session.progress.Build()) !=
      StoreStatus::Ok) {
    connection.Reply("Error->Other", "", "There is no open test to save.");
    return;
  }
  spdlog::info("{}: {} saved a session of test '{}'", connection.PeerText(), session.userName,
               session.testId);
  connection.Reply(kSessionSaveOkCommand, "", "");
}

void ProgressService::GetSession(Connection& connection, const CommandMessage&) {
  SessionState& session = connection.Session();
  std::optional<std::string> saved;
  // With no test open nothing is looked up, so the progress below is reset to empty.
  if (!session.testId.empty())
    saved = m_context.store.FindSession(session.userName, session.testId);
  // With nothing saved the reply names no question, and the client starts the test anew.
  session.progress = saved ? SessionData::Parse(*saved) : SessionData{};
  connection.Reply(kSessionDataCommand, "", session.progress.Build());
}

}  // namespace orvane::server
