#include "core/session/ServerCommand.h"

namespace orvane {

std::optional<ServerCommand> FindServerCommand(std::string_view requestCC) {
  for (const ServerCommandRow& row : kServerCommands) {
    if (row.code == requestCC) return row.command;
  }
  return std::nullopt;
}

bool IsOwnMessage(std::string_view pID, std::string_view keyCode) {
  return !keyCode.empty() && pID.starts_with(keyCode);
}

}  // namespace orvane
