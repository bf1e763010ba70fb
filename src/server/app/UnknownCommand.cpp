/*
 * Finds the deepest subcommand the parse entered. When that command has subcommands of its own and
 * the first leftover word is not an option, it builds an "Unknown command" message, adding the
 * name NearestName picks when there is one; otherwise it returns nothing.
 */
#include "server/app/UnknownCommand.h"

#include <vector>

#include "server/app/NearestName.h"

namespace orvane::server {

std::optional<std::string> UnknownCommand(CLI::App& app) {
  CLI::App* deepest = &app;
  for (auto parsed = deepest->get_subcommands(); !parsed.empty();
       parsed = deepest->get_subcommands())
    deepest = parsed.front();
  // A command with no subcommands below it has no command name that could be unknown, so nothing
  // is said.
  if (deepest->get_subcommands({}).empty()) return std::nullopt;
  // With fallthrough a word the command does not know may be left to its parent.
  std::vector<std::string> rest = deepest->remaining();
  if (rest.empty()) rest = app.remaining();
  // A word starting with '-' is an option, not a command word, so no message is made for it.
  if (rest.empty() || rest.front().empty() || rest.front().front() == '-') return std::nullopt;
  std::vector<std::string> names;
  for (CLI::App* command : deepest->get_subcommands({})) names.push_back(command->get_name());
  // For example, after "user" the word "ad" gives "Unknown command 'user ad'", with "did you mean
  // 'user add'" when NearestName picks add.
  std::string where = deepest == &app ? "" : deepest->get_name() + " ";
  std::string text = "Unknown command '" + where + rest.front() + "'";
  if (auto nearest = NearestName(rest.front(), names))
    return text + "; did you mean '" + where + *nearest + "'? See --help.";
  return text + ". See --help.";
}

}  // namespace orvane::server
