/*
 * Drives one load run on a single Asio thread. The steady takers sign in at most 200 at a time. In
 * the timed part they run together while bursts of extra takers sign in at set offsets. Then
 * sending stops, unanswered requests drain, the signed-in takers are asked to finish and report a
 * score, and the loop stops. Phases are chained through callbacks, and the flags m_timedStarted,
 * m_durationOver and m_timedEnded let each phase begin once even when several triggers reach it.
 * Timers bound the sign-in, burst, drain and scoring waits.
 */
#include "LoadRun.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "ProcessMemory.h"

namespace orvane::loadgen {
namespace {

using namespace std::chrono_literals;

// Sign-ins under way at once: a class arriving, not a listen queue overrun.
constexpr std::size_t kSigningInAtOnce = 200;
// How long signing everyone in may take before the run goes on with those signed in; the same
// bounds how long the timed part waits for a burst.
constexpr auto kSignInPatience = 300s;
// How long the requests still unanswered when the timed part ends may take to be answered.
constexpr auto kDrainPatience = 10s;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The takers of one burst and how far they are.
struct Burst {
  // Points into the caller's RunSettings, which LoadRun holds by reference, so those settings must
  // outlive the run.
  const BurstSettings* settings = nullptr;
  /// The taker number of its first taker; the others follow on.
  std::size_t firstNumber = 0;
  std::vector<std::unique_ptr<Taker>> takers;
  std::unique_ptr<asio::steady_timer> timer;
  Clock::time_point start;
  std::size_t done = 0;
  // done counts callbacks whether or not the sign-in succeeded, so a burst finishes even when
  // sign-ins fail.
  bool Finished() const { return done == takers.size(); }
};

class LoadRun {
 public:
  LoadRun(const ServerProcesses& servers, const RunSettings& settings)
      : m_servers(servers), m_settings(settings), m_timer(m_io), m_patience(m_io) {
    if (servers.ports.empty()) throw std::invalid_argument("no server port to connect to");
    m_result.processes = servers.ports.size();
    std::size_t number = 0;
    // One counter numbers every user name: steady takers take 1 to takers, and each burst
    // continues after. With 100 takers and a 20-taker burst, the burst's names end in 101 to 120.
    const auto userName = [&] { return settings.userPrefix + std::to_string(++number); };
    for (std::size_t n = 1; n <= settings.takers; ++n) {
      m_takers.push_back(std::make_unique<Taker>(m_io, settings.plan, userName(), "",
                                                 static_cast<unsigned>(n), m_result.stats));
    }
    m_result.bursts.resize(settings.bursts.size());
    m_bursts.resize(settings.bursts.size());
    for (std::size_t b = 0; b < settings.bursts.size(); ++b) {
      Burst& burst = m_bursts[b];
      burst.settings = &settings.bursts[b];
      burst.timer = std::make_unique<asio::steady_timer>(m_io);
      burst.firstNumber = number + 1;
      for (std::size_t n = 0; n < burst.settings->count; ++n) {
        const std::string name = userName();
        const auto password = settings.passwords.find(name);
        burst.takers.push_back(std::make_unique<Taker>(
            m_io, burst.settings->plan, name,
            burst.settings->withPasswords && password != settings.passwords.end() ? password->second
                                                                                  : std::string(),
            static_cast<unsigned>(number), m_result.bursts[b].stats));
      }
    }
  }

  RunResult Run() {
    m_start = Clock::now();
    // Starts up to 200 chains, and each finished sign-in starts the next, so no more than 200 are
    // under way at once.
    for (std::size_t i = 0; i < kSigningInAtOnce && i < m_takers.size(); ++i) SignInNext();
    // If signing in outlasts this patience, the timed part starts with those already signed in,
    // and the rest are closed when they answer.
    m_timer.expires_after(kSignInPatience);
    m_timer.async_wait([this](std::error_code error) {
      if (!error) StartTimedPart();
    });
    // With no steady takers, no sign-in callback would ever start the timed part.
    if (m_takers.empty()) StartTimedPart();
    m_io.run();
    return std::move(m_result);
  }

 private:
  void SignInNext() {
    if (m_nextToSignIn == m_takers.size()) return;
    const std::size_t number = ++m_nextToSignIn;
    Taker& taker = *m_takers[number - 1];
    taker.SignIn(PortOf(number), [this, &taker](bool ok) {
      if (m_timedStarted) {
        taker.Close();
        return;
      }
      if (ok) {
        m_ready.push_back(&taker);
      } else {
        taker.Close();
      }
      if (++m_signInsDone == m_takers.size()) {
        StartTimedPart();
      } else {
        SignInNext();
      }
    });
  }

  void StartTimedPart() {
    if (m_timedStarted) return;
    m_timedStarted = true;
    m_result.signedIn = m_ready.size();
    m_result.signInSeconds = SecondsSince(m_start);
    m_timedStart = Clock::now();
    for (Taker* taker : m_ready) taker->Run();
    for (std::size_t b = 0; b < m_bursts.size(); ++b) {
      m_bursts[b].timer->expires_at(m_timedStart + m_bursts[b].settings->start);
      m_bursts[b].timer->async_wait([this, b](std::error_code error) {
        if (!error) StartBurst(b);
      });
    }
    // Setting m_timer's expiry cancels the pending sign-in patience wait, whose handler then sees
    // an error and does nothing.
    m_timer.expires_at(m_timedStart + m_settings.duration);
    m_timer.async_wait([this](std::error_code error) {
      if (error) return;
      m_durationOver = true;
      EndTimedPartWhenDone();
    });
    // Bursts still signing in after the duration can hold the end back by at most kSignInPatience
    // more.
    m_patience.expires_at(m_timedStart + m_settings.duration + kSignInPatience);
    m_patience.async_wait([this](std::error_code error) {
      if (!error) EndTimedPart();
    });
  }

  void StartBurst(std::size_t b) {
    Burst& burst = m_bursts[b];
    burst.start = Clock::now();
    // An empty burst counts as finished at once, since done and its size are both 0.
    if (burst.takers.empty()) return;
    for (std::size_t n = 0; n < burst.takers.size(); ++n) {
      Taker& taker = *burst.takers[n];
      taker.SignIn(PortOf(burst.firstNumber + n), [this, b, &taker](bool ok) {
        Burst& burst = m_bursts[b];
        BurstResult& result = m_result.bursts[b];
        if (ok) {
          ++result.signedIn;
        } else {
          taker.Close();
        }
        if (++burst.done == burst.takers.size()) {
          result.seconds = SecondsSince(burst.start);
          EndTimedPartWhenDone();
        }
      });
    }
  }

  void EndTimedPartWhenDone() {
    // Called by the duration timer and by each burst as it finishes. It ends the timed part only
    // once the duration is over and every burst is done, whichever comes last.
    if (!m_durationOver) return;
    for (const Burst& burst : m_bursts) {
      if (!burst.Finished()) return;
    }
    EndTimedPart();
  }

  void EndTimedPart() {
    if (m_timedEnded) return;
    m_timedEnded = true;
    m_patience.cancel();
    for (Taker* taker : m_ready) taker->StopSending();
    m_result.timedSeconds = SecondsSince(m_timedStart);
    // Server memory is sampled at the end of the timed part, before draining and scoring.
    m_result.serverKilobytes = ResidentKilobytes(m_servers.pids);
    WaitForAnswers(Clock::now() + kDrainPatience);
  }

  void WaitForAnswers(Clock::time_point patience) {
    bool waiting = false;
    // Only steady takers are checked; burst takers are not waited for.
    for (Taker* taker : m_ready) waiting = waiting || taker->Waiting();
    if (!waiting || Clock::now() >= patience) {
      Score();
      return;
    }
    // Polls every 100 ms until no taker is waiting or the drain patience has passed.
    m_timer.expires_after(100ms);
    m_timer.async_wait([this, patience](std::error_code error) {
      if (!error) WaitForAnswers(patience);
    });
  }

  void Score() {
    // Idle takers and those sending only NOOP report no answer, so they have no score to send.
    if (m_ready.empty() || m_settings.plan.idle || m_settings.plan.mix == MixKind::Noop) {
      End();
      return;
    }
    for (Taker* taker : m_ready) {
      taker->Finish([this](bool ok) {
        if (ok) ++m_result.scored;
        // End comes from whichever happens first: the last Finish callback or the drain timer
        // below.
        if (++m_finished == m_ready.size()) End();
      });
    }
    m_timer.expires_after(kDrainPatience);
    m_timer.async_wait([this](std::error_code error) {
      if (!error) End();
    });
  }

  /// Taker n's server: the processes take the takers in turn.
  unsigned short PortOf(std::size_t number) const {
    // With 3 ports, takers 1, 4 and 7 go to the first, and takers 2, 5 and 8 to the second.
    return m_servers.ports[(number - 1) % m_servers.ports.size()];
  }

  void End() {
    for (auto& taker : m_takers) taker->Close();
    for (Burst& burst : m_bursts) {
      burst.timer->cancel();
      for (auto& taker : burst.takers) taker->Close();
    }
    // Makes m_io.run() in Run return, even with handlers still pending.
    m_io.stop();
  }

  // Declared before the timers because members are built in declaration order and the timers are
  // built on it.
  asio::io_context m_io;
  const ServerProcesses& m_servers;
  const RunSettings& m_settings;
  asio::steady_timer m_timer;
  asio::steady_timer m_patience;
  std::vector<std::unique_ptr<Taker>> m_takers;
  // Steady takers that signed in before the timed part; only these run, drain and score.
  std::vector<Taker*> m_ready;
  std::vector<Burst> m_bursts;
  std::size_t m_nextToSignIn = 0;
  std::size_t m_signInsDone = 0;
  std::size_t m_finished = 0;
  bool m_timedStarted = false;
  bool m_durationOver = false;
  bool m_timedEnded = false;
  Clock::time_point m_start;
  Clock::time_point m_timedStart;
  RunResult m_result;
};

}  // namespace

RunResult RunLoad(const ServerProcesses& servers, const RunSettings& settings) {
  // Run blocks on this thread until the loop stops, so the temporary LoadRun outlives every
  // handler.
  return LoadRun(servers, settings).Run();
}

}  // namespace orvane::loadgen
