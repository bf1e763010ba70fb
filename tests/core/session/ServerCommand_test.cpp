/*
 * Checks the kServerCommands table against FindServerCommand lookups.
 */
#include "core/session/ServerCommand.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvane {
namespace {

// Every code must find its own row. Collecting the commands in a set also catches two codes mapped
// to one command.
TEST(ServerCommandTest, EveryCodeFindsItsOwnRow) {
  std::set<ServerCommand> commands;
  for (const ServerCommandRow& row : kServerCommands) {
    EXPECT_EQ(FindServerCommand(row.code), row.command) << row.code;
    commands.insert(row.command);
  }
  EXPECT_EQ(commands.size(), kServerCommands.size()) << "two codes share one command";
}

// Case changes, trailing spaces, and prefixes or extensions of real codes must all find nothing.
TEST(ServerCommandTest, CodesMatchExactlyAndCaseSensitively) {
  for (const char* code : {"status->pwdchanged", "NOOP->ok", "Init->Echo ", "", "Init", "ChatData2",
                           "Chat->Removeuser"}) {
    EXPECT_FALSE(FindServerCommand(code).has_value()) << code;
  }
}

}  // namespace
}  // namespace orvane
