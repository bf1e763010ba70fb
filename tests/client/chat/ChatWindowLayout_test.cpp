// The chat windows and the help-desk manager fit a small screen, keep their texts whole, can be
// used with the keyboard and a screen reader, and do not grow with what they show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "client/admin/HelpDeskMan.h"
#include "client/chat/ChatChannelSelect.h"
#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/signin/TestList.h"
#include "support/client/AccessCheck.h"
#include "support/client/LayoutCheck.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

// A long line with no line breaks, so the transcript has to wrap it instead of widening the
// window.
const std::string kLongLine =
    "Could the proctor please come to the third row by the window? My calculator has stopped "
    "working in the middle of question four and I would like to borrow the spare one.";

class ChatWindowLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    // Signs in so the test list and chat windows are available.
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|Algebra"));
  }

  struct Window {
    const char* name;
    std::function<QWidget*(ChatWindowLayoutTest&)> open;
  };
  static std::vector<Window> Windows() {
    return {{"chat", [](ChatWindowLayoutTest& t) { return t.ChatWindow(); }},
            {"channel choice", [](ChatWindowLayoutTest& t) { return t.ChannelChoice(); }},
            {"help-desk manager", [](ChatWindowLayoutTest& t) { return t.HelpDesk(); }}};
  }

  // The channel name, a member's display name and the incoming line are all long. The list's first
  // field names the ops holder, followed by "name|number" entries.
  QWidget* ChatWindow() {
    ChatFrm& window =
        m_harness.Windows().ChatForms().OpenChatChannel("Introduction to Laboratory Safety", "ann");
    m_harness.Deliver({{"Chat->UserList", "Introduction to Laboratory Safety",
                        "ann,ann|1,Bartholomew Featherstonehaugh|2,carol|3", ""},
                       {"ChatData", "Introduction to Laboratory Safety.carol.ann", kLongLine, ""}});
    return &window;
  }
  // Opens the channel choice through the test list's chat menu; null when no visible selector
  // appeared, which the tests assert against.
  QWidget* ChannelChoice() {
    m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuChat")->trigger();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<ChatChannelSelect*>(widget) != nullptr && widget->isVisible()) return widget;
    }
    return nullptr;
  }
  QWidget* HelpDesk() {
    m_harness.Windows().ShowHelpDeskManager();
    // One AddUser row with long "||"-separated fields, so the manager's columns have to hold long
    // texts.
    m_harness.Deliver({{"HelpDesk->Data", "AddUser",
                        "bfeatherstonehaugh||Bartholomew Featherstonehaugh||Introduction to "
                        "Laboratory Safety||125",
                        ""}});
    return m_harness.Windows().HelpDeskWindow();
  }

  support::SignInHarness m_harness;
};

TEST_F(ChatWindowLayoutTest, EveryWindowFitsASmallScreenWithItsTextsWhole) {
  for (const Window& row : Windows()) {
    SCOPED_TRACE(row.name);
    QWidget* window = row.open(*this);
    ASSERT_NE(window, nullptr);
    support::ProcessPendingEvents();
    ASSERT_TRUE(window->isVisible());
    // The chat windows are checked at one small screen size only.
    for (const QString& fault : support::LayoutFaults(*window, QSize(1024, 768))) {
      ADD_FAILURE() << fault.toStdString();
    }
  }
}

TEST_F(ChatWindowLayoutTest, EveryWindowHasUniqueMnemonicsAndDescribedControls) {
  for (const Window& row : Windows()) {
    SCOPED_TRACE(row.name);
    QWidget* window = row.open(*this);
    ASSERT_NE(window, nullptr);
    for (const QString& fault : support::AccessFaults(*window)) {
      ADD_FAILURE() << fault.toStdString();
    }
  }
}

// The window is measured once it has settled. Then 50 members with long names (numbers 10 to 59)
// and 50 lines of twice kLongLine arrive, and the size must not change.
TEST_F(ChatWindowLayoutTest, AChatWindowDoesNotGrowWithLongLinesOrManyMembers) {
  QWidget* window = ChatWindow();
  support::ProcessPendingEvents();
  const QSize size = window->size();
  std::vector<orvane::CommandMessage> more;
  for (int member = 10; member < 60; ++member) {
    more.push_back({"Chat->AddUser",
                    "Introduction to Laboratory Safety.member" + std::to_string(member) +
                        "withaverylongname.ann",
                    std::to_string(member), ""});
    more.push_back(
        {"ChatData", "Introduction to Laboratory Safety.carol.ann", kLongLine + kLongLine, ""});
  }
  m_harness.Deliver(more);
  support::ProcessPendingEvents();
  EXPECT_EQ(window->size(), size);
}

}  // namespace
}  // namespace orvane::client
