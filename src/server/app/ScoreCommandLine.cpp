/*
 * Attaches the score subcommand with list, export and remove beneath it. list takes exactly one of
 * a user name, --test or --group: CLI11 exclusions enforce part of this at parse time and
 * NamesExactlyOne the rest in the callback, which then picks the matching AdminCommands listing.
 * export writes the gradebook to a CSV path, and remove deletes one entry by the number that score
 * list shows.
 */
#include "server/app/ScoreCommandLine.h"

#include <memory>
#include <string>

#include "server/app/AdminCommandLine.h"

namespace orvane::server {
namespace {

void AddScoreList(CLI::App& score, CommandContext& context) {
  struct Given {
    std::string user, test, group;
    bool numbered = false;
  };
  auto given = std::make_shared<Given>();
  CLI::App* list = score.add_subcommand(
      "list", "List the scores of a user, a test (--test) or a group (--group)");
  CLI::Option* ofUser = list->add_option("NAME", given->user, "User name");
  CLI::Option* ofTest = list->add_option("--test", given->test, "Test identifier");
  CLI::Option* ofGroup = list->add_option("--group", given->group, "Group name");
  list->add_flag("--numbered", given->numbered,
                 "A user's list with entry number, time and user first, as --test and "
                 "--group always have");
  // These exclusions stop two selectors being given together; the callback still needs
  // NamesExactlyOne to reject the case where none is given.
  ofUser->excludes(ofTest)->excludes(ofGroup);
  ofTest->excludes(ofGroup);
  list->callback(context.Run([&context, given] {
    // Giving none of the three returns kExitUsage rather than kExitFailure, since the command was
    // called the wrong way.
    if (!NamesExactlyOne({&given->user, &given->test, &given->group}, "NAME, --test and --group"))
      return kExitUsage;
    return context.Administer([&](AdminCommands& commands) {
      // Only one selector can be set by now, and --numbered matters only for a user's list; with
      // --test or --group it is ignored.
      if (!given->test.empty()) return commands.ListScoresOfTest(given->test);
      if (!given->group.empty()) return commands.ListScoresOfGroup(given->group);
      return commands.ListScores(given->user, given->numbered);
    });
  }));
}

void AddScoreExport(CLI::App& score, CommandContext& context) {
  auto csv = std::make_shared<std::string>();
  CLI::App* exportAll =
      score.add_subcommand("export", "Write the whole gradebook to a new CSV file");
  // --csv is required, so export never runs without a target path.
  exportAll->add_option("--csv", *csv, "The new file")->required();
  exportAll->callback(context.Run([&context, csv] {
    return context.Administer([&](AdminCommands& commands) { return commands.ExportScores(*csv); });
  }));
}

}  // namespace

void AddScoreCommands(CLI::App& app, CommandContext& context) {
  CLI::App* score = app.add_subcommand("score", "Read the gradebook")->require_subcommand(1);
  AddScoreList(*score, context);
  AddScoreExport(*score, context);
  AddRemoveCommand(*score, context, "Remove one gradebook entry", "ID",
                   "Its number, the first column of score list", &AdminCommands::RemoveScore);
}

}  // namespace orvane::server
