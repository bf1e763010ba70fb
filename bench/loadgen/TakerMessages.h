#pragma once

#include <random>
#include <string>
#include <string_view>

namespace orvane::loadgen {

/// The echo server's one reply to every request.
inline constexpr const char* kEchoReply = "NOOP->OK";

/// Whether a taker's message is a report the server answers with nothing.
bool IsReport(std::string_view code);

/// A reply that tells the taker his request failed.
bool IsErrorReply(std::string_view code);

struct OutgoingMessage {
  std::string code;
  std::string param;
  std::string data;
};

/// What the takers send once signed in.
enum class MixKind {
  /// 70% "Question#", 15% "TestState", 10% "NOOP", 5% "Session->Save", as a student answering.
  Takers,
  /// Keep-alives only: the cost of a round trip and nothing else.
  Noop,
};

/// The messages of one taker in a repeatable order: the same seed gives both servers the same
/// sequence.
class MessageMix {
 public:
  MessageMix(MixKind kind, unsigned seed) : m_kind(kind), m_random(seed) {}

  OutgoingMessage Next();
  /// The "earned/possible" of the questions reported so far, all answered right: the score the
  /// server counts from the reports too.
  std::string Score() const;

 private:
  MixKind m_kind;
  std::minstd_rand m_random;
  std::uniform_int_distribution<int> m_percent{0, 99};
  int m_question = 0;
  unsigned m_reported = 0;  // one bit per question position
};

}  // namespace orvane::loadgen
