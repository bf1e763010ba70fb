/*
 * Converts the login success parameter to and from its three pipe-separated fields.
 */
#include "core/session/LoginReply.h"

#include <algorithm>
#include <vector>

#include "core/util/TextUtil.h"

namespace orvane {

LoginReply ReadLoginReply(std::string_view parameter) {
  std::vector<std::string> parts = Split(parameter, "|");
  // Pads to three parts so missing fields become empty; for example, "a|b" gives empty
  // permissions.
  parts.resize(std::max<std::size_t>(parts.size(), 3));
  return LoginReply{std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
}

std::string WriteLoginReply(const LoginReply& reply) {
  return reply.UserGroup + "|" + reply.Username + "|" + reply.UserPermissions;
}

}  // namespace orvane
