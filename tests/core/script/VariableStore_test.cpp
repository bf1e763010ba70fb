/*
 * Tests VariableStore's ordered definitions, its name checks and its substitution of %name%
 * references in text.
 */
#include "core/script/VariableStore.h"

#include "core/script/ScriptError.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

std::vector<std::string> Names(const VariableStore& store) {
  std::vector<std::string> names;
  for (const auto& entry : store) names.push_back(entry.value.name);
  return names;
}

TEST(VariableStore, RedefiningMovesTheVariableToTheEnd) {
  VariableStore store;
  store.DefineVariable(2, "score", "0");
  store.DefineVariable(2, "other", "1");
  store.DefineVariable(2, "score", "5");
  // Redefining an existing name replaces its value and moves it last, while SetVariableValue
  // changes the value in place.
  EXPECT_EQ(Names(store), (std::vector<std::string>{"other", "score"}));
  EXPECT_EQ(*store.Value("score"), "5");
  store.SetVariableValue("other", "9");
  EXPECT_EQ(Names(store), (std::vector<std::string>{"other", "score"}));
}

TEST(VariableStore, NamesDifferingOnlyInCaseCollideAndUnknownNamesFail) {
  VariableStore store;
  store.DefineVariable(0, "Score", "0");
  // Names clash regardless of case, so Score blocks score; the failed calls leave the stored value
  // untouched.
  EXPECT_THROW(store.DefineVariable(0, "score", "1"), ScriptError);
  EXPECT_THROW(store.SetVariableValue("missing", "1"), ScriptError);
  EXPECT_THROW(store.DefineVariable(0, "", "1"), ScriptError);
  EXPECT_EQ(*store.Value("Score"), "0");
}

TEST(VariableStore, SubstitutionFollowsTheDefinitionOrder) {
  VariableStore store;
  store.DefineVariable(0, "score", "%other%");
  store.DefineVariable(0, "other", "7");
  store.DefineVariable(0, "early", "%score%");
  // Variables are replaced in definition order, each once. score yields %other%, other then turns
  // both into 7, and early inserts %score% after that pass is over. %Score% stays because
  // substitution matches case exactly.
  EXPECT_EQ(store.SubstituteVariables("%score%/%other%/%early%/%Score%"), "7/7/%score%/%Score%");
}

TEST(VariableStore, SubstitutionThatWouldExplodeFails) {
  VariableStore store;
  // b is replaced first, leaving a thousand references to a, each worth 200 characters.
  store.DefineVariable(0, "b", "%a%%a%%a%%a%%a%%a%%a%%a%%a%%a%");
  store.DefineVariable(0, "a", std::string(200, 'x'));
  std::string text;
  for (int i = 0; i < 100; ++i) text += "%b%";
  EXPECT_THROW(store.SubstituteVariables(text), ScriptError);
}

}  // namespace
}  // namespace orvane
