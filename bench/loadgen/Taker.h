#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "FramedSocket.h"
#include "LoadStats.h"
#include "TakerMessages.h"

namespace orvane::loadgen {

using Clock = std::chrono::steady_clock;

/// The sign-in latency key of the time from "GetImage" to the picture's first data frame.
inline constexpr const char* kFirstPictureDataKey = "GetImage first data";

/// What every simulated taker does.
struct TakerPlan {
  std::string testId;
  /// A picture to fetch after the test; empty for none.
  std::string picture;
  MixKind mix = MixKind::Takers;
  /// Messages per second once signed in; 0 sends as fast as `inFlight` allows.
  double rate = 0.5;
  /// Requests one taker may have unanswered at once (reports are not counted: nothing answers
  /// them).
  std::size_t inFlight = 1;
  /// Signed in, the taker sends nothing: an idle connection, measured for memory.
  bool idle = false;
};

/// One simulated student on one connection: signs in, opens the test, sends the mix for the
/// timed part (or nothing when the plan is idle), then scores. A server answers a connection's
/// requests in order, and the replies a taker waits for carry no data during the timed part, so
/// each reply belongs to the oldest unanswered request.
class Taker {
 public:
  using Done = std::function<void(bool ok)>;

  /// An empty password signs in by identity, which costs the server no password check.
  Taker(asio::io_context& io, const TakerPlan& plan, std::string userName, std::string password,
        unsigned seed, LoadStats& stats);

  /// Connects, then "Init", "Login", "GetTest" and "GetImage", one after the other; each reply's
  /// latency goes to the stats by request.
  void SignIn(unsigned short port, Done done);
  /// Sends the mix until StopSending; whatever is still unanswered then is answered later.
  void Run();
  void StopSending();
  /// Whether a request of the timed part is still unanswered.
  bool Waiting() const { return m_unansweredRequests > 0; }
  /// Sends the score; `done` once it is answered or the connection is gone.
  void Finish(Done done);
  void Close();

 private:
  enum class Stage { SigningIn, Timed, Between, Scoring, Closed };

  struct Sent {
    Clock::time_point at;
    bool report;
    bool timed;
    std::string code;
    bool signingIn;
  };

  void Send(const OutgoingMessage& message, bool timed);
  void OnMessage(const CommandMessage& message);
  /// A reply with more data to come has started: for a picture, its first data frame.
  void OnDataStarted();
  void OnClose();
  void SendNextSignInStep();
  void OnTurn();
  void FillWindow();
  void Complete(bool ok);

  asio::io_context& m_io;
  const TakerPlan& m_plan;
  std::string m_userName;
  LoadStats& m_stats;
  MessageMix m_mix;
  std::minstd_rand m_random;
  std::shared_ptr<FramedSocket> m_socket;
  asio::steady_timer m_timer;
  std::deque<Sent> m_sent;
  std::size_t m_unansweredRequests = 0;
  std::vector<OutgoingMessage> m_signInSteps;
  std::size_t m_nextSignInStep = 0;
  Clock::time_point m_nextTurn;
  Stage m_stage = Stage::SigningIn;
  Done m_done;
};

}  // namespace orvane::loadgen
