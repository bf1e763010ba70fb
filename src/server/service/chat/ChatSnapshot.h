#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/service/cluster/RelayTopics.h"

namespace orvane::server {

/// Every chat channel as one server process holds it at one point of the relay's order, sent
/// to a process that starts while it runs. Members are named by their cluster names.
struct ChatSnapshot {
  struct Member {
    std::string clusterName;
    std::string userName;
    std::string spelling;
    std::uint64_t index = 0;
  };
  struct Channel {
    std::string name;
    bool open = true;
    std::uint64_t nextIndex = 1;
    std::string opsHolder;  ///< a cluster name, or empty
    std::vector<Member> members;
    std::set<std::string> bans;
    std::set<std::pair<std::string, std::string>> invitations;  ///< invitee, inviter
  };
  std::vector<Channel> channels;

  /// The processes whose clients are members somewhere.
  std::set<std::string> Processes() const;

  /// Each channel is its name, whether it is open, its next number, its ops holder, then its
  /// members, bans and invitations, each list after its count.
  RelayTopics::Fields Write() const;
  /// What Write wrote, from field `first` to the last; nothing when the fields are not that.
  static std::optional<ChatSnapshot> Read(const RelayTopics::Fields& fields, std::size_t first);
};

}  // namespace orvane::server
