#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

/// The split and unescaped arguments of one script call, numbered from 0. Using an argument that
/// was not supplied, or reading a number that cannot be read, throws a ScriptError.
class ScriptArguments {
 public:
  explicit ScriptArguments(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}

  std::size_t Count() const { return m_pieces.size(); }
  const std::string& At(std::size_t index) const;
  /// The argument with every "'" deleted.
  std::string Unquoted(std::size_t index) const;
  /// The integer part of the argument read as a number (7.9 gives 7, -1.5 gives -2).
  std::int64_t Whole(std::size_t index) const;
  /// The whole number of the argument, which must lie within the given range.
  std::int64_t WholeWithin(std::size_t index, std::int64_t lowest, std::int64_t highest) const;
  /// The argument read as a number.
  double Number(std::size_t index) const;

 private:
  std::vector<std::string> m_pieces;
};

}  // namespace orvane
