/*
 * Checks the layout arithmetic of CustomDialog: the height starts at 505 and grows by 475 per
 * button (505 + 3 × 475 = 1930). Each button's top sits 475 below the one before, starting at 100.
 */
#include "core/script/CustomDialog.h"

#include "core/script/ScriptError.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(CustomDialog, ButtonsStackDownwardsAndGrowTheDialog) {
  CustomDialog dialog(2);
  EXPECT_EQ(dialog.Height(), 505);
  EXPECT_EQ(dialog.Title(), "Custom Dialog");
  EXPECT_EQ(dialog.AddButton("Yes"), 1);
  EXPECT_EQ(dialog.AddButton("No"), 2);
  EXPECT_EQ(dialog.AddButton("Maybe"), 3);
  EXPECT_EQ(dialog.Height(), 1930);
  std::vector<int> tops;
  for (const auto& button : dialog.Buttons()) tops.push_back(button.top);
  EXPECT_EQ(tops, (std::vector<int>{100, 575, 1050}));
  EXPECT_EQ(CustomDialog::ButtonName(2, 3), "Dialog[2]Button[3]");
}

TEST(CustomDialog, RefusesButtonsBeyondTheLimit) {
  CustomDialog dialog(1);
  for (int i = 0; i < CustomDialog::kMaxButtons; ++i) dialog.AddButton("b");
  // The add that goes one past kMaxButtons throws, and the count stays at the limit.
  EXPECT_THROW(dialog.AddButton("one too many"), ScriptError);
  EXPECT_EQ(dialog.ButtonCount(), CustomDialog::kMaxButtons);
}

}  // namespace
}  // namespace orvane
