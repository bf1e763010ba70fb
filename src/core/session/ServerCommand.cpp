/*
 * Maps an incoming command code to its ServerCommand by a linear table search.
 */
#include "core/session/ServerCommand.h"

namespace orvane {

std::optional<ServerCommand> FindServerCommand(std::string_view requestCC) {
  for (const ServerCommandRow& row : kServerCommands) {
    if (row.code == requestCC) return row.command;
  }
  return std::nullopt;
}

}  // namespace orvane
