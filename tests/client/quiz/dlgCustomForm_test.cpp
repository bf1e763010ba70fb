/*
 * Checks dlgCustomForm, the window that shows a CustomDialog model. The fixture builds a form
 * whose click callback records the number of the clicked button and whose close callback counts
 * closes. Follow copies the model's title and buttons into the form, and the tests find the
 * buttons by their names Button1, Button2 and so on. Sizes are checked in pixels, converted from
 * the model's twips at 15 to the pixel. Follow may be called again with another model, or from
 * inside a click, and the form must rebuild each time without losing the button that was clicked.
 */
#include "client/quiz/dlgCustomForm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>
#include <vector>

#include "core/script/CustomDialog.h"
#include "support/client/LayoutCheck.h"

namespace orvane::client {
namespace {

class dlgCustomFormTest : public testing::Test {
 protected:
  // Gives null when no button has that name, which the rebuild test uses to show that a button is
  // gone.
  QPushButton* Button(const char* name) const { return m_form.findChild<QPushButton*>(name); }

  std::vector<int> m_clicks;
  int m_closes = 0;
  orvane::CustomDialog m_model{3};
  // Clicks append the 1-based button number and closes only count up, so a test can tell a click
  // apart from a close.
  dlgCustomForm m_form{3, [this](int button) { m_clicks.push_back(button); },
                       [this] { ++m_closes; }};
};

TEST_F(dlgCustomFormTest, AnEmptyDialogHasItsTitleAndLoadSize) {
  m_form.Follow(m_model);
  EXPECT_EQ(m_form.windowTitle(), "Custom Dialog");
  EXPECT_EQ(m_form.findChildren<QPushButton*>().size(), 0);
  // 3990 by 505 twips at 15 twips to the pixel, less the 405 of title bar and borders.
  EXPECT_EQ(m_form.size(), QSize(266, 7));
  // Neither minimize nor maximize is offered; the title bar keeps only what the platform adds.
  EXPECT_FALSE(m_form.windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(m_form.isModal());
}

TEST_F(dlgCustomFormTest, ButtonsStandInAColumnAtTheModelsTops) {
  m_model.SetTitle("Pick one");
  m_model.AddButton("Red");
  m_model.AddButton("Green");
  m_model.AddButton("Bl\xE9u");
  m_form.Follow(m_model);
  EXPECT_EQ(m_form.windowTitle(), "Pick one");
  // Tops 100, 575 and 1050 twips; the dialog is 505 + 3 x 475 = 1930 twips high outside, so
  // one gap is left below the last button inside.
  struct Row {
    const char* name;
    QString caption;
    int top;
  };
  // In pixels, 100 / 15 = 6.7 rounds to 7, 575 / 15 = 38.3 rounds to 38, and 1050 / 15 = 70. The
  // height (1930 - 405) / 15 = 101.7 rounds to 102. Each button is 249 by 25 at x 8.
  const std::vector<Row> rows = {
      {"Button1", "Red", 7}, {"Button2", "Green", 38}, {"Button3", QString("Bl\u00E9u"), 70}};
  for (const Row& row : rows) {
    QPushButton* button = Button(row.name);
    ASSERT_NE(button, nullptr) << row.name;
    EXPECT_EQ(button->text(), row.caption) << row.name;
    EXPECT_EQ(button->geometry(), QRect(8, row.top, 249, 25)) << row.name;
  }
  EXPECT_EQ(m_form.size(), QSize(266, 102));
}

TEST_F(dlgCustomFormTest, ClicksReportTheButtonsNumberAndLeaveTheWindowUp) {
  m_model.AddButton("Yes");
  m_model.AddButton("No");
  m_form.Follow(m_model);
  m_form.show();
  Button("Button2")->click();
  Button("Button1")->click();
  // Clicks are reported in the order they are made, by button number and not by caption.
  EXPECT_EQ(m_clicks, (std::vector<int>{2, 1}));
  EXPECT_TRUE(m_form.isVisible());
  EXPECT_EQ(m_closes, 0);
}

TEST_F(dlgCustomFormTest, TheUsersCloseHidesAndReportsOnce) {
  m_model.AddButton("Yes");
  m_form.Follow(m_model);
  m_form.show();
  // A close by the user hides the form and reports once, and it is not taken for a click.
  m_form.close();
  EXPECT_FALSE(m_form.isVisible());
  EXPECT_EQ(m_closes, 1);
  EXPECT_TRUE(m_clicks.empty());
  // Hidden, not gone: a later show finds the same buttons.
  EXPECT_NE(Button("Button1"), nullptr);
}

TEST_F(dlgCustomFormTest, FollowingAReplacedModelRebuildsTitleAndButtons) {
  m_model.AddButton("One");
  m_model.AddButton("Two");
  m_form.Follow(m_model);
  orvane::CustomDialog cleared{3};
  cleared.SetTitle("Again");
  cleared.AddButton("Only");
  m_form.Follow(cleared);
  EXPECT_EQ(m_form.windowTitle(), "Again");
  ASSERT_NE(Button("Button1"), nullptr);
  EXPECT_EQ(Button("Button1")->text(), "Only");
  // Following a model with fewer buttons removes the extra ones instead of leaving them behind.
  EXPECT_EQ(Button("Button2"), nullptr);
  // One button: 505 + 475 - 405 = 575 twips, 38.3 pixels, rounded to 38.
  EXPECT_EQ(m_form.size(), QSize(266, 38));
}

TEST_F(dlgCustomFormTest, AButtonAddedFromItsOwnClickKeepsTheClickedButton) {
  // A trigger of the click may add buttons while the click is still being handled.
  dlgCustomForm form{1,
                     [&](int) {
                       // Changes the model and follows it again while the click on Button1 is
                       // still being delivered.
                       m_model.AddButton("Added");
                       form.Follow(m_model);
                     },
                     [] {}};
  m_model.AddButton("First");
  form.Follow(m_model);
  QPushButton* first = form.findChild<QPushButton*>("Button1");
  first->click();
  // The clicked button is the same object after the rebuild, so the rebuild keeps existing buttons
  // rather than deleting the one whose click is still running.
  EXPECT_EQ(form.findChild<QPushButton*>("Button1"), first);
  ASSERT_NE(form.findChild<QPushButton*>("Button2"), nullptr);
  EXPECT_EQ(form.findChild<QPushButton*>("Button2")->text(), "Added");
}

TEST_F(dlgCustomFormTest, ALongCaptionWidensTheColumnSoNoCaptionIsCut) {
  m_model.AddButton("Yes");
  m_model.AddButton("I would rather answer this question at the end of the test, thank you");
  m_form.Follow(m_model);
  m_form.show();
  // The long caption's size hint is wider than the standard 249-pixel column, as the next
  // assertion makes sure.
  const int needed = Button("Button2")->sizeHint().width();
  ASSERT_GT(needed, 249);
  // Every button takes the widened width, not just the one with the long caption, so the column
  // stays even.
  EXPECT_EQ(Button("Button1")->width(), needed);
  EXPECT_EQ(Button("Button2")->width(), needed);
  EXPECT_TRUE(support::LayoutFaults(m_form, QSize(1024, 768)).empty());
  // The column keeps the dialog's standard left edge and right margin.
  EXPECT_EQ(Button("Button2")->x(), 8);
  // The dialog grows by exactly the extra width: for a hint of 400, it becomes 266 + 151 = 417.
  EXPECT_EQ(m_form.width(), 266 + needed - 249);
}

TEST_F(dlgCustomFormTest, TheKeyboardAnswersFromTheFirstButtonAndEscCloses) {
  m_model.AddButton("Yes");
  m_model.AddButton("No");
  m_form.Follow(m_model);
  m_form.show();
  // On show, focus goes to the first button.
  EXPECT_EQ(m_form.focusWidget(), Button("Button1"));
  // Return on the focused Button2 clicks it, reporting 2.
  QTest::keyClick(Button("Button2"), Qt::Key_Return);
  EXPECT_EQ(m_clicks, (std::vector<int>{2}));
  // Esc closes the form even from a button, and it adds no click.
  QTest::keyClick(Button("Button1"), Qt::Key_Escape);
  EXPECT_FALSE(m_form.isVisible());
  EXPECT_EQ(m_closes, 1);
  EXPECT_EQ(m_clicks, (std::vector<int>{2}));
}

}  // namespace
}  // namespace orvane::client
