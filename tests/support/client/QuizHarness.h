#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "client/quiz/Quiz.h"
#include "client/quiz/TestReport.h"
#include "support/client/QuizDriver.h"
#include "support/client/SignInHarness.h"

namespace orvane::support {

/// A signed-in user ("ann", test list "T1|Numbers") in front of a FakeServer, ready to be sent
/// tests, with a record of what the test window sends.
class QuizHarness {
 public:
  /// Starts the sign-in window and logs in.
  bool Start();

  SignInHarness& SignIn() { return m_harness; }
  FakeServer& Server() { return m_harness.Server(); }
  /// The open test window, or null.
  client::Quiz* Window() { return m_harness.Windows().QuizWindow(); }
  QuizDriver Driver() { return QuizDriver(*Window()); }

  /// Sends the test and waits until its window shows (with a session, until it is loaded).
  bool Open(const std::string& document, const std::string& param = "");

  /// Starts recording what goes out from here on, once what went out so far has arrived.
  void Mark();
  /// What went out since the mark, keep-alives left out, as "code|parameter|data", in the order
  /// the window sent it. A message without data arrives whole at once and so overtakes one whose
  /// data is still coming; the packet numbers tell the order of sending.
  std::vector<std::string> Sent();
  /// Waits until at least count messages went out since the mark.
  bool WaitForSent(std::size_t count);

  /// The report window shown last, or null.
  static client::TestReport* OpenReport();
  /// Closes every report window left open.
  static void CloseReports();

 private:
  SignInHarness m_harness;
  std::size_t m_mark = 0;
};

}  // namespace orvane::support
