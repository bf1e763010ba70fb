/*
 * Checks how a trigger reads and rewrites its comma-separated flags, and how an entry splits into
 * at most three ';'-separated fields, counted from 1.
 */
#include "core/script/Trigger.h"

#include "core/script/ScriptError.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Trigger, EnabledFlagReadsElementZeroAsATruthValue) {
  struct Row {
    const char* flags;
    bool enabled;
  };
  for (const Row& row : {Row{"1,1", true}, Row{"0,1", false}, Row{"True,0", true},
                         Row{"False", false}, Row{"-1", true}}) {
    Trigger trigger;
    trigger.SetFlags(row.flags);
    EXPECT_EQ(trigger.tEnabled(), row.enabled) << row.flags;
  }
  // SetFlags accepts these texts; the error comes only when element zero is read as a truth value.
  for (const char* bad : {"", "yes,1", ",1"}) {
    Trigger trigger;
    trigger.SetFlags(bad);
    EXPECT_THROW((void)trigger.tEnabled(), ScriptError) << bad;
  }
}

TEST(Trigger, WritingEnabledKeepsTheOtherElements) {
  Trigger trigger;
  trigger.SetFlags("1,1");
  trigger.SetTEnabled(false);
  EXPECT_EQ(trigger.flags(), "0,1");
  trigger.SetTEnabled(true);
  EXPECT_EQ(trigger.flags(), "1,1");
  // With no element zero, setting element one leaves an empty slot in front of it.
  trigger.SetFlags("");
  trigger.SetTOn(true);
  EXPECT_EQ(trigger.flags(), ",1");
}

TEST(Trigger, EntriesSplitIntoAtMostThreeFields) {
  const char* entry = "Label;5;Concatenate(a;b)";
  EXPECT_EQ(Trigger::EntryField(entry, 1), "Label");
  EXPECT_EQ(Trigger::EntryField(entry, 2), "5");
  // Only the first two ';' separate fields, so the script keeps its own.
  EXPECT_EQ(Trigger::EntryField(entry, 3), "Concatenate(a;b)");
  EXPECT_EQ(Trigger::EntryField("Label;5", 3), "");
  EXPECT_EQ(Trigger::EntryField("Label", 2), "");
}

}  // namespace
}  // namespace orvane
