#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/server/FakeRequest.h"

namespace orvane::server::testing {

/// What each client of a test got since the test last looked, as "code [parameter] data".
class ReplyLines {
 public:
  std::vector<std::string> Since(const FakeRequest& client) {
    std::vector<std::string> lines;
    std::size_t& seen = m_seen[&client];
    for (; seen < client.Replies().size(); ++seen) {
      const CommandMessage& reply = client.Replies()[seen];
      lines.push_back(reply.RequestCC + " [" + reply.RequestParam + "] " + reply.RequestData);
    }
    return lines;
  }

 private:
  std::map<const FakeRequest*, std::size_t> m_seen;
};

}  // namespace orvane::server::testing
