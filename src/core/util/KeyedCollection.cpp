/*
 * Lowers each key character through LowerCaseCp1252, giving the one form that collection lookups
 * compare.
 */
#include "core/util/KeyedCollection.h"

#include "core/util/Cp1252.h"

namespace orvane {

std::string FoldKey(std::string_view key) {
  std::string folded(key);
  for (char& c : folded) c = LowerCaseCp1252(c);
  return folded;
}

}  // namespace orvane
