#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// One test taker as the server view's feed reports him: his name, the number of the question
/// he is on, its statement, the option he has selected, whether it is correct and the
/// question's weight, joined by "||". Every field is shown as received.
struct TestProgressRecord {
  std::string userName;
  std::string questionNumber;
  std::string statement;
  std::string selectedOption;
  std::string isCorrect;
  std::string weight;

  bool operator==(const TestProgressRecord&) const = default;
};

/// Missing fields read as empty.
TestProgressRecord ReadTestProgressRecord(std::string_view text);
std::string WriteTestProgressRecord(const TestProgressRecord& record);

}  // namespace orvane
