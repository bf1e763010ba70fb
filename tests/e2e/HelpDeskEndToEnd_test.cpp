// A test taker asks for help from the test window, the help-desk manager of a staff member sees
// him waiting and answers him, and the two talk in the help-desk channel through the real
// server.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "client/admin/HelpDeskMan.h"
#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/quiz/Quiz.h"
#include "client/signin/TestList.h"
#include "support/client/ChatDriver.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::ChatDriver;
using support::WaitUntil;

// The name of the student's help-desk channel in the first test.
const char* const kChannel = "Helpdesk-student1";

/// The rows of the manager's queue as "user|queue".
QStringList QueueRows(client::HelpDeskMan& manager) {
  // Columns 0 and 2 give the user and the test he is taking. The second test relies on an empty
  // list meaning that the queue is empty.
  QStringList rows;
  const auto* list = manager.findChild<QTreeWidget*>("HelpdeskQue");
  for (int index = 0; index < list->topLevelItemCount(); ++index) {
    rows << list->topLevelItem(index)->text(0) + "|" + list->topLevelItem(index)->text(2);
  }
  return rows;
}

bool Shows(ClientUnderTest& client, const QString& line) {
  // This is false while the channel window has not opened, so it can be polled until the line
  // arrives.
  client::ChatFrm* window = client.Windows().ChatForms().ChatForm(kChannel);
  return window != nullptr && ChatDriver(*window).Lines().contains(line);
}

TEST(HelpDeskEndToEnd, TheStaffAnswersATestTakerAndBothSeeEachOthersLines) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  ClientUnderTest student(server.Address());
  ClientUnderTest staff(server.Address());
  ASSERT_TRUE(student.LogIn("student1", server.Password("student1")));
  ASSERT_TRUE(staff.LogIn("admin", server.Password("admin")));

  ASSERT_TRUE(student.StartTest("demo-arithmetic"));
  // The help-desk menu is triggered only once the quiz window is visible.
  ASSERT_TRUE(WaitUntil([&] { return student.Windows().QuizWindow()->isVisible(); }));
  student.Windows().QuizWindow()->findChild<QAction*>("mnuHelpdesk")->trigger();
  // The confirmation box is checked right after the trigger, without waiting.
  EXPECT_TRUE(student.Showed("You are now in the help desk que."));

  staff.Windows().TestListWindow()->findChild<QAction*>("mnuHelpdeskMan")->trigger();
  client::HelpDeskMan* manager = staff.Windows().HelpDeskWindow();
  ASSERT_NE(manager, nullptr);
  // The queue must hold this single row and nothing more.
  ASSERT_TRUE(WaitUntil([&] {
    return QueueRows(*manager) == QStringList{"student1|demo-arithmetic"};
  })) << QueueRows(*manager).join(", ").toStdString();

  auto* list = manager->findChild<QTreeWidget*>("HelpdeskQue");
  // Chat answers whichever row is selected, so the row is selected first.
  list->setCurrentItem(list->topLevelItem(0));
  manager->findChild<QPushButton*>("Chat")->click();

  // Answered, he leaves the queue; his channel window opens by itself under his own name.
  ASSERT_TRUE(WaitUntil([&] { return QueueRows(*manager).isEmpty(); }));
  ASSERT_TRUE(WaitUntil([&] { return student.Windows().ChatForms().IsChannelOpen(kChannel); }));
  client::ChatFrm* studentWindow = student.Windows().ChatForms().ChatForm(kChannel);
  client::ChatFrm* staffWindow = staff.Windows().ChatForms().ChatForm(kChannel);
  ASSERT_NE(staffWindow, nullptr);
  // Each side's window is under its own user name, not the other's.
  EXPECT_EQ(studentWindow->getMeUser(), "student1");
  EXPECT_EQ(staffWindow->getMeUser(), "admin");
  // Both sides must list each other as members before anything is typed.
  ASSERT_TRUE(WaitUntil([&] {
    return ChatDriver(*studentWindow).Members().contains("admin") &&
           ChatDriver(*staffWindow).Members().contains("student1");
  }));

  // Lines appear as "user> text" on both sides.
  ChatDriver(*studentWindow).Type("My calculator has stopped working.");
  ASSERT_TRUE(
      WaitUntil([&] { return Shows(staff, "student1> My calculator has stopped working."); }));
  ChatDriver(*staffWindow).Type("Raise your hand, a proctor is coming.");
  ASSERT_TRUE(
      WaitUntil([&] { return Shows(student, "admin> Raise your hand, a proctor is coming."); }));

  // Each sees his own line once, the other's once.
  EXPECT_EQ(
      ChatDriver(*studentWindow).Lines().count("student1> My calculator has stopped working."), 1);
  // A count of one on each side means that a line is not shown twice, once on sending and again
  // when the server passes it back.
  EXPECT_EQ(ChatDriver(*staffWindow).Lines().count("admin> Raise your hand, a proctor is coming."),
            1);
  EXPECT_EQ(ChatDriver(*staffWindow).Lines().count("student1> My calculator has stopped working."),
            1);
}

// A user name may hold ".", which chat addresses split at: such a user is answered all the same.
TEST(HelpDeskEndToEnd, AUserWhoseNameHoldsADotIsBroughtIntoHisChannel) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  // The user is added only for this test, with his own password and group.
  ASSERT_TRUE(server.AddUser("j.doe", "correct horse", "Students"));
  ClientUnderTest student(server.Address());
  ClientUnderTest staff(server.Address());
  ASSERT_TRUE(student.LogIn("j.doe", "correct horse"));
  ASSERT_TRUE(staff.LogIn("admin", server.Password("admin")));
  ASSERT_TRUE(student.StartTest("demo-arithmetic"));
  ASSERT_TRUE(WaitUntil([&] { return student.Windows().QuizWindow()->isVisible(); }));
  student.Windows().QuizWindow()->findChild<QAction*>("mnuHelpdesk")->trigger();

  staff.Windows().TestListWindow()->findChild<QAction*>("mnuHelpdeskMan")->trigger();
  client::HelpDeskMan* manager = staff.Windows().HelpDeskWindow();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(
      WaitUntil([&] { return QueueRows(*manager) == QStringList{"j.doe|demo-arithmetic"}; }));
  // The number of boxes the staff has seen so far. It is compared at the end, to show that
  // answering this user raised no box.
  const std::size_t staffBoxes = staff.Prompts().Texts().size();
  auto* list = manager->findChild<QTreeWidget*>("HelpdeskQue");
  list->setCurrentItem(list->topLevelItem(0));
  manager->findChild<QPushButton*>("Chat")->click();

  // In the channel name, the dot in j.doe is written as "/".
  const std::string channel = "Helpdesk-j/doe";
  ASSERT_TRUE(WaitUntil([&] { return student.Windows().ChatForms().IsChannelOpen(channel); }));
  client::ChatFrm* studentWindow = student.Windows().ChatForms().ChatForm(channel);
  client::ChatFrm* staffWindow = staff.Windows().ChatForms().ChatForm(channel);
  ASSERT_NE(staffWindow, nullptr);
  EXPECT_EQ(studentWindow->getMeUser(), "j.doe");
  ASSERT_TRUE(WaitUntil([&] {
    return ChatDriver(*studentWindow).Members().contains("admin") &&
           ChatDriver(*staffWindow).Members().contains("j.doe");
  }));
  ChatDriver(*studentWindow).Type("My calculator has stopped working.");
  ASSERT_TRUE(WaitUntil([&] {
    return ChatDriver(*staffWindow).Lines().contains("j.doe> My calculator has stopped working.");
  }));
  // No box was shown to the staff between answering this user and receiving his line.
  EXPECT_EQ(staff.Prompts().Texts().size(), staffBoxes);
}

}  // namespace
}  // namespace orvane::e2e
