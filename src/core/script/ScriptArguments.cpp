/*
 * Reads the pieces of a script call as text, unquoted text, numbers or range-checked whole
 * numbers, each reader building on At so every missing argument throws the same ScriptError.
 */
#include "core/script/ScriptArguments.h"

#include "core/script/ScriptError.h"
#include "core/script/ScriptText.h"
#include "core/util/TextValues.h"

#include <optional>

namespace orvane {

const std::string& ScriptArguments::At(std::size_t index) const {
  if (index >= m_pieces.size()) {
    throw ScriptError("Argument " + std::to_string(index) + " was not supplied");
  }
  return m_pieces[index];
}

std::string ScriptArguments::Unquoted(std::size_t index) const {
  return Unquote(At(index));
}

double ScriptArguments::Number(std::size_t index) const {
  const std::optional<double> number = ReadNumber(At(index));
  if (!number) throw ScriptError("\"" + At(index) + "\" is not a number");
  return *number;
}

std::int64_t ScriptArguments::Whole(std::size_t index) const {
  // Number throws first for text that is not a number; a readable value that WholeNumberAs cannot
  // hold in 64 bits is reported as too large.
  const std::optional<std::int64_t> whole = WholeNumberAs<std::int64_t>(IntegerPart(Number(index)));
  if (!whole) throw ScriptError("\"" + At(index) + "\" is too large a number");
  return *whole;
}

std::int64_t ScriptArguments::WholeWithin(std::size_t index, std::int64_t lowest,
                                          std::int64_t highest) const {
  const std::int64_t whole = Whole(index);
  // Both bounds are inclusive: WholeWithin(i, 1, 3) accepts 1 and 3.
  if (whole < lowest || whole > highest) {
    throw ScriptError("\"" + At(index) + "\" is out of range");
  }
  return whole;
}

}  // namespace orvane
