/*
 * Drives one simulated taker on an asio event loop through these stages: signing in, timed
 * sending, between, scoring and closed. The caller is expected to call SignIn, then Run,
 * StopSending, Finish and Close. Every message sent is queued in m_sent in order. Because the
 * server answers a connection in order and leaves reports unanswered, each incoming message
 * belongs to the oldest request left after the reports ahead of it are drained. SignIn and Finish
 * each register a one-shot callback that Complete fires exactly once with the outcome. All counts
 * and latencies go into the shared LoadStats.
 */
#include "Taker.h"

#include "core/transport/Commands.h"

namespace orvane::loadgen {

Taker::Taker(asio::io_context& io, const TakerPlan& plan, std::string userName,
             std::string password, unsigned seed, LoadStats& stats)
    : m_io(io),
      m_plan(plan),
      m_userName(std::move(userName)),
      m_stats(stats),
      m_mix(plan.mix, seed),
      m_random(seed),
      m_timer(io) {
  // The sign-in steps run in a fixed order. The Login parameter is prefixed with "loadgen/", and
  // the picture step is added only when the plan names a picture.
  m_signInSteps = {{kInitCommand, "", ""},
                   {kLoginCommand, "loadgen/" + m_userName, std::move(password)},
                   {kGetTestCommand, m_plan.testId, ""}};
  if (!m_plan.picture.empty()) m_signInSteps.push_back({kGetImageCommand, m_plan.picture, ""});
}

void Taker::SignIn(unsigned short port, Done done) {
  m_done = std::move(done);
  // The socket is held in a shared_ptr, so it lives until the connect handler runs; the handlers
  // capture `this`, so the Taker must outlive the io_context's pending work.
  auto socket = std::make_shared<asio::ip::tcp::socket>(m_io);
  socket->async_connect(
      {asio::ip::make_address("127.0.0.1"), port}, [this, socket](std::error_code error) {
        // A failed connect counts as a lost connection and reports failure.
        if (error) {
          ++m_stats.lost;
          Complete(false);
          return;
        }
        m_socket = std::make_shared<FramedSocket>(std::move(*socket), "c");
        m_socket->OnDataStarted([this] { OnDataStarted(); });
        m_socket->Start([this](const CommandMessage& message) { OnMessage(message); },
                        [this] { OnClose(); });
        SendNextSignInStep();
      });
}

void Taker::SendNextSignInStep() {
  // Every step has been answered: the taker waits in Between until Run and reports success.
  if (m_nextSignInStep == m_signInSteps.size()) {
    m_stage = Stage::Between;
    Complete(true);
    return;
  }
  // Sign-in messages are untimed, so their replies feed the sign-in latencies and never the timed
  // ones.
  Send(m_signInSteps[m_nextSignInStep++], false);
}

void Taker::Run() {
  m_stage = Stage::Timed;
  // An idle taker enters Timed but schedules no turns.
  if (m_plan.idle) return;
  // With no rate the loop is closed: the window is filled now, and each timed reply refills it in
  // OnMessage.
  if (m_plan.rate <= 0) {
    FillWindow();
    return;
  }
  // Takers start at random points of one interval, as students do not click in step.
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_plan.rate));
  // The offset lies in [0, interval); for example, rate 0.5 gives a 2 s interval, so the first
  // turn falls somewhere in the first 2 s.
  std::uniform_int_distribution<Clock::rep> offset(0, interval.count() - 1);
  m_nextTurn = Clock::now() + Clock::duration(offset(m_random));
  m_timer.expires_at(m_nextTurn);
  m_timer.async_wait([this](std::error_code error) {
    if (!error) OnTurn();
  });
}

void Taker::StopSending() {
  // Cancelling makes the pending wait complete with an error, so OnTurn is not called again.
  if (m_stage != Stage::Timed) return;
  m_stage = Stage::Between;
  m_timer.cancel();
}

void Taker::OnTurn() {
  // A turn arriving after a close or stop does nothing and schedules no further turn.
  if (!m_socket || !m_socket->IsOpen() || m_stage != Stage::Timed) return;
  // Reports do not fill the window. A turn that finds the window full is counted and skipped, not
  // queued.
  if (m_unansweredRequests < m_plan.inFlight) {
    Send(m_mix.Next(), true);
  } else {
    ++m_stats.turnsMissed;
  }
  // The next turn is counted from the previous scheduled time rather than from now, so late
  // wake-ups do not slow the rate; a time already past fires at once.
  m_nextTurn +=
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_plan.rate));
  m_timer.expires_at(m_nextTurn);
  m_timer.async_wait([this](std::error_code error) {
    if (!error) OnTurn();
  });
}

void Taker::FillWindow() {
  // Reports drawn from the mix leave the count of unanswered requests unchanged, so the loop keeps
  // sending until inFlight requests are outstanding.
  while (m_socket && m_socket->IsOpen() && m_stage == Stage::Timed &&
         m_unansweredRequests < m_plan.inFlight) {
    Send(m_mix.Next(), true);
  }
}

void Taker::Finish(Done done) {
  m_stage = Stage::Scoring;
  m_timer.cancel();
  m_done = std::move(done);
  // If the connection is already gone, the callback fires at once with false.
  if (!m_socket || !m_socket->IsOpen()) {
    Complete(false);
    return;
  }
  Send({kTestScoreCommand, m_plan.testId, m_mix.Score()}, false);
}

void Taker::Close() {
  // Closed is set before the socket is closed, so OnClose treats the close as expected and does
  // not count it as lost.
  m_stage = Stage::Closed;
  m_timer.cancel();
  if (m_socket) m_socket->Close();
}

void Taker::Send(const OutgoingMessage& message, bool timed) {
  const bool report = IsReport(message.code);
  // Reports are stored without a code; the signing-in flag is taken from the stage at the moment
  // of sending.
  m_sent.push_back({Clock::now(), report, timed, report ? std::string() : message.code,
                    m_stage == Stage::SigningIn});
  if (!report) ++m_unansweredRequests;
  m_socket->SendMessage(message.code, message.param, message.data);
}

void Taker::OnMessage(const CommandMessage& message) {
  const Clock::time_point now = Clock::now();
  // Reports sent before the request answered now were handled before it.
  while (!m_sent.empty() && m_sent.front().report) {
    if (m_sent.front().timed) ++m_stats.handled;
    m_sent.pop_front();
  }
  // A message with nothing pending is only counted as unexpected.
  if (m_sent.empty()) {
    ++m_stats.unexpected;
    return;
  }
  const Sent request = std::move(m_sent.front());
  m_sent.pop_front();
  --m_unansweredRequests;
  // Error replies are counted in every stage, keyed by the reply's code.
  if (IsErrorReply(message.RequestCC)) ++m_stats.errors[message.RequestCC];
  if (request.timed) {
    ++m_stats.handled;
    const auto latency = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now - request.at).count());
    m_stats.latencies.push_back(latency);
    m_stats.latenciesByCode[request.code].push_back(latency);
    // The window is refilled only while still Timed, so replies that arrive after StopSending send
    // nothing more.
    if (m_stage == Stage::Timed && m_plan.rate <= 0) FillWindow();
    return;
  }
  // An image error reply does not fail sign-in or scoring; any other error reply does.
  const bool failed = IsErrorReply(message.RequestCC) && message.RequestCC != kImageErrorCommand;
  if (request.signingIn) {
    m_stats.signInLatenciesByCode[request.code].push_back(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now - request.at).count()));
  }
  if (m_stage == Stage::SigningIn) {
    if (failed) {
      Complete(false);
    } else {
      SendNextSignInStep();
    }
  } else if (m_stage == Stage::Scoring) {
    Complete(!failed);
  }
}

void Taker::OnDataStarted() {
  // Recorded only while the oldest pending message is a GetImage sign-in step; the time runs from
  // sending it to the first data frame.
  if (m_sent.empty() || !m_sent.front().signingIn || m_sent.front().code != kGetImageCommand) {
    return;
  }
  m_stats.signInLatenciesByCode[kFirstPictureDataKey].push_back(
      static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     Clock::now() - m_sent.front().at)
                                     .count()));
}

void Taker::OnClose() {
  // Unless Close was called, a closed connection is lost: the timer stops and any pending callback
  // gets false.
  if (m_stage == Stage::Closed) return;
  ++m_stats.lost;
  m_timer.cancel();
  Complete(false);
}

void Taker::Complete(bool ok) {
  // The callback is moved out and cleared before it is called, so repeated completions are ignored
  // and the callback may register a new one.
  if (!m_done) return;
  Done done = std::move(m_done);
  m_done = nullptr;
  done(ok);
}

}  // namespace orvane::loadgen
