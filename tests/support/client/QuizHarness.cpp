/*
 * Builds on SignInHarness. Start logs in, and Open has the FakeServer push a test document to the
 * client. Mark and Sent cut the server's list of received messages at a point, keeping what the
 * test window sent after it. Sent leaves out NOOP messages and passes the rest to InSendingOrder.
 */
#include "support/client/QuizHarness.h"

#include <QApplication>
#include <algorithm>
#include <utility>

#include "support/client/SentMessages.h"
#include "support/client/WaitUntil.h"

namespace orvane::support {

bool QuizHarness::Start() {
  return m_harness.Start() && m_harness.LogInWith("0", "T1|Numbers");
}

bool QuizHarness::Open(const std::string& document, const std::string& param) {
  Mark();
  Server().Send({"TestData", param, document, ""});
  // Parameter "1" only waits for the window to exist; any other value also waits for it to be
  // shown.
  if (param == "1") return WaitUntil([&] { return Window() != nullptr; });
  return WaitUntil([&] { return Window() != nullptr && Window()->isVisible(); });
}

void QuizHarness::Mark() {
  std::size_t arrived = Server().Received().size();
  // The loop keeps waiting until one short wait passes with nothing new arriving, so messages
  // still in transit from earlier steps land before the mark.
  while (WaitUntil([&] { return Server().Received().size() > arrived; }, 100)) {
    arrived = Server().Received().size();
  }
  m_mark = arrived;
}

std::vector<std::string> QuizHarness::Sent() {
  const auto& received = Server().Received();
  std::vector<orvane::CommandMessage> messages;
  for (std::size_t index = m_mark; index < received.size(); ++index) {
    if (received[index].RequestCC != "NOOP") messages.push_back(received[index]);
  }
  return InSendingOrder(std::move(messages));
}

bool QuizHarness::WaitForSent(std::size_t count) {
  return WaitUntil([&] { return Sent().size() >= count; });
}

client::TestReport* QuizHarness::OpenReport() {
  client::TestReport* found = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* report = qobject_cast<client::TestReport*>(widget);
    // Later matches overwrite earlier ones, so the last visible report in topLevelWidgets order is
    // returned.
    if (report != nullptr && report->isVisible()) found = report;
  }
  return found;
}

void QuizHarness::CloseReports() {
  while (client::TestReport* report = OpenReport()) report->close();
  ProcessPendingEvents();
}

}  // namespace orvane::support
