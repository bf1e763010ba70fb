#include "core/session/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane {
namespace {

struct CommandLineCase {
  std::string commandLine;
  LaunchRequest expected;
};

void PrintTo(const CommandLineCase& row, std::ostream* out) {
  *out << '"' << row.commandLine << '"';
}

class ReadCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLineTest, ReadsLaunchRequest) {
  EXPECT_EQ(ReadCommandLine(GetParam().commandLine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReadCommandLineTest,
    testing::Values(CommandLineCase{"", {}}, CommandLineCase{"-launch T1", {"T1", true}},
                    CommandLineCase{"-other x -launch T1 more", {"T1", true}},
                    // As the last word it only makes closing the test window end the program.
                    CommandLineCase{"-launch", {"", true}},
                    // Words are split at single spaces, so a second space gives an empty word.
                    CommandLineCase{"-launch  T1", {"", true}}, CommandLineCase{"-Launch T1", {}},
                    CommandLineCase{"launch T1", {}}));

}  // namespace
}  // namespace orvane
