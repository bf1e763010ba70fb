#include "server/relay/LocalRelay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvane::server {
namespace {

// A message published while another is heard waits its turn, as it would behind the others
// on a shared relay: handlers that publish see the same order in both.
TEST(LocalRelayTest, AMessagePublishedWhileOneIsHeardComesAfterIt) {
  LocalRelay relay;
  std::vector<std::string> heard;
  relay.OnMessage([&](std::string_view payload) {
    heard.emplace_back(payload);
    if (payload == "first") {
      relay.Publish("reply to first");
      heard.emplace_back("first handled");
    }
  });
  relay.Publish("first");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first handled", "reply to first"}));
  relay.Publish(std::string("\0bytes\xff", 7));
  EXPECT_EQ(heard.back(), std::string("\0bytes\xff", 7));
}

TEST(LocalRelayTest, AHandlerThatThrowsDoesNotStopTheNextMessage) {
  LocalRelay relay;
  std::vector<std::string> heard;
  relay.OnMessage([&](std::string_view payload) {
    heard.emplace_back(payload);
    if (payload == "bad") {
      relay.Publish("after bad");
      throw std::runtime_error("cannot handle it");
    }
  });
  relay.Publish("bad");
  relay.Publish("later");
  EXPECT_EQ(heard, (std::vector<std::string>{"bad", "after bad", "later"}));
  EXPECT_FALSE(relay.Shared());
}

}  // namespace
}  // namespace orvane::server
