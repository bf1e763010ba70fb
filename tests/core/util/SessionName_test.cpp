/*
 * Checks that SessionNameFromBuffer keeps the bytes before the first NUL, at most 24 of them. A
 * buffer that starts with NUL gives an empty name.
 */
#include "core/util/SessionName.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(SessionNameTest, HoldsWhatTheBufferHolds) {
  using namespace std::string_literals;
  const std::vector<std::pair<std::string, std::string>> rows{
      {"", ""},
      {"jsmith", "jsmith"},
      {"jsmith\0garbage"s, "jsmith"},
      {"\0jsmith"s, ""},
      {std::string(24, 'a'), std::string(24, 'a')},
      {std::string(30, 'b'), std::string(24, 'b')},  // too long for the buffer: cut
      {std::string(26, 'c') + "\0"s, std::string(24, 'c')},
  };
  for (const auto& [raw, expected] : rows) EXPECT_EQ(SessionNameFromBuffer(raw), expected) << raw;
}

}  // namespace
}  // namespace orvane
