#include "core/script/ConditionFunctions.h"

#include "core/script/ScriptEngine.h"
#include "core/script/ScriptFunctions.h"
#include "core/script/ScriptText.h"

namespace orvane {

namespace {

using Args = ScriptArguments;

std::string Triple(const std::string& left, const std::string& op, const std::string& right) {
  return left + "," + op + "," + right;
}

std::string Keep(ScriptEngine&, const Args& a, bool&) {
  return Triple(a.At(0), a.At(1), a.At(2));
}

/// Or and And: both comparisons become the conditions of a temporary trigger, so calls left in
/// them are evaluated again.
std::string Combine(ScriptEngine& engine, const Args& a, const char* mode) {
  auto conditions = std::make_shared<Trigger::EntryList>();
  conditions->Add("C.1", "Trigger Condition;0;" + Triple(a.At(0), a.At(1), a.At(2)));
  conditions->Add("C.2", "Trigger Condition;0;" + Triple(a.At(3), a.At(4), a.At(5)));
  Trigger combined;
  combined.SetConditions(conditions);
  return engine.ConditionsTrue(combined, mode) ? "True,Equals,True" : "True,Equals,False";
}

}  // namespace

void AddConditionFunctions(ScriptFunctions& functions) {
  for (const char* name : {"CompBool", "CompButton", "CompInt", "CompQue"})
    functions.Add(name, Keep);
  // Only the string comparison drops the apostrophes that mark string values.
  functions.Add("CompStr", [](ScriptEngine&, const Args& a, bool&) {
    return Triple(a.Unquoted(0), a.At(1), a.Unquoted(2));
  });
  functions.Add("Or", [](ScriptEngine& e, const Args& a, bool&) { return Combine(e, a, "OR"); });
  functions.Add("And", [](ScriptEngine& e, const Args& a, bool&) { return Combine(e, a, "AND"); });
}

}  // namespace orvane
