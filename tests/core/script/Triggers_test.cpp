/*
 * Checks the trigger collection: keys that ignore case, exact caption lookup, and the stored text
 * of a trigger.
 */
#include "core/script/Triggers.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Entries are keyed E.0, E.1 and onward in the order given.
Trigger::EntryListPtr List(std::initializer_list<const char*> entries) {
  auto list = std::make_shared<Trigger::EntryList>();
  int index = 0;
  for (const char* entry : entries) list->Add("E." + std::to_string(index++), entry);
  return list;
}

TEST(Triggers, KeyByNameFindsTheLastExactCaption) {
  Triggers triggers;
  triggers.Add(nullptr, nullptr, nullptr, "T.0")->SetCaption("Hint");
  triggers.Add(nullptr, nullptr, nullptr, "T.1")->SetCaption("Hint");
  triggers.Add(nullptr, nullptr, nullptr, "T.2")->SetCaption("Other");
  // T.0 and T.1 both carry "Hint" and the later one is returned; the key lookup ignores case.
  EXPECT_EQ(triggers.KeyByName("Hint"), triggers.Item("t.1"));
  EXPECT_EQ(triggers.KeyByName("hint"), nullptr);
  // Positions count from 1, so 3 is the third trigger added.
  EXPECT_EQ(triggers.Item(3)->Caption(), "Other");
}

TEST(Triggers, AKeyThatIsPresentIsRefusedButUnkeyedTriggersAreNot) {
  Triggers triggers;
  EXPECT_NE(triggers.Add(nullptr, nullptr, nullptr, "T.0"), nullptr);
  EXPECT_EQ(triggers.Add(nullptr, nullptr, nullptr, "t.0"), nullptr);
  // An empty key is not checked for duplicates, so both unkeyed triggers go in and count toward
  // the three.
  EXPECT_NE(triggers.Add(nullptr, nullptr, nullptr, ""), nullptr);
  EXPECT_NE(triggers.Add(nullptr, nullptr, nullptr, ""), nullptr);
  EXPECT_EQ(triggers.Count(), 3u);
  EXPECT_TRUE(triggers.Remove("T.0"));
  EXPECT_EQ(triggers.Count(), 2u);
}

TEST(Triggers, RendersTheStoredForm) {
  Triggers triggers;
  auto trigger = triggers.Add(List({"a;3;", "b;5;Btn(Next)"}), List({}), nullptr, "T.0");
  trigger->SetFolder("General");
  trigger->SetCaption("Greet");
  trigger->SetComments("note");
  trigger->SetFlags("1,0");
  EXPECT_EQ(Triggers::GetCollString(trigger->Events().get()), "a;3;|b;5;Btn(Next)");
  EXPECT_EQ(Triggers::GetCollString(trigger->actions().get()), "");
  // Each part is followed by the separator; an empty separator means "|:|", and the null actions
  // list renders as nothing.
  EXPECT_EQ(triggers.TriggerStr("T.0", ""),
            "General/Greet|:|note|:|1,0|:|a;3;|b;5;Btn(Next)|:||:||:|");
  EXPECT_EQ(triggers.TriggerStr("T.0", "#"), "General/Greet#note#1,0#a;3;|b;5;Btn(Next)###");
}

}  // namespace
}  // namespace orvane
