#include "server/service/cluster/RelayTopics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/relay/LocalRelay.h"

namespace orvane::server {
namespace {

TEST(RelayTopicsTest, FieldsOfAnyBytesArriveWholeUnderTheirTopic) {
  LocalRelay relay;
  RelayTopics topics(relay);
  std::vector<RelayTopics::Fields> heard;
  topics.Subscribe("chat", [&](const RelayTopics::Fields& fields) { heard.push_back(fields); });
  const RelayTopics::Fields fields{"", "12:34", std::string("a\0b\xff", 4), "line\r\nbreak"};
  topics.Publish("chat", fields);
  topics.Publish("nobody listens", {"dropped"});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], fields);
}

// A message that is not a record of ours (another program on the channel, a damaged one) is
// dropped without reading past its end.
TEST(RelayTopicsTest, ARecordThatCannotBeReadIsRefused) {
  for (const char* record :
       {"", "5:ab", "x:ab", "3ab", "2:ab7", "-1:a", "99999999999999999999:a"}) {
    EXPECT_FALSE(RelayTopics::Decode(record)) << record;
  }
  EXPECT_EQ(RelayTopics::Decode("4:chat0:"), (RelayTopics::Fields{"chat", ""}));
}

}  // namespace
}  // namespace orvane::server
