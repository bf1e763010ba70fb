// An administrator watches a student take a test in the server view, finds the score in the
// gradebook search and exports it, all through the real server.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "client/admin/admTest.h"
#include "client/gradebook/GBSearch.h"
#include "client/quiz/Quiz.h"
#include "client/signin/TestList.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::QuizDriver;
using support::WaitUntil;

/// The server view's row of a user as "Q#|Selected Option|Is Correct", or empty.
QString ProgressOf(client::admTest& view, const QString& user) {
  // A row is found by the user name in column 0. The test reads columns 1, 3 and 4 together and
  // uses an empty result to see that the taker has left the view.
  const auto* list = view.findChild<QTreeWidget*>("SView");
  for (int index = 0; index < list->topLevelItemCount(); ++index) {
    const QTreeWidgetItem* row = list->topLevelItem(index);
    if (row->text(0) == user) return row->text(1) + "|" + row->text(3) + "|" + row->text(4);
  }
  return {};
}

// The clients are created inside the test body, not in the fixture, because each needs the address
// of a server that has already started.
class AdministrationEndToEnd : public testing::Test {
 protected:
  void TearDown() override { support::QuizHarness::CloseReports(); }

  // Between questions, and before the test starts, the quiz window can be missing or hidden. The
  // position is matched against the start of the frame caption.
  bool OnQuestion(int position) {
    return WaitUntil([&] {
      client::Quiz* quiz = m_student->Windows().QuizWindow();
      return quiz != nullptr && quiz->isVisible() &&
             QuizDriver(*quiz).FrameCaption().startsWith(QString("Question: %1 of").arg(position));
    });
  }

  ServerProcess m_server;
  std::unique_ptr<ClientUnderTest> m_admin;
  std::unique_ptr<ClientUnderTest> m_student;
};

TEST_F(AdministrationEndToEnd, TheAdministratorWatchesATakerThenFindsAndExportsHisScore) {
  ASSERT_TRUE(m_server.Start());
  m_admin = std::make_unique<ClientUnderTest>(m_server.Address());
  m_student = std::make_unique<ClientUnderTest>(m_server.Address());
  ASSERT_TRUE(m_admin->LogIn("admin", m_server.Password("admin")));
  ASSERT_TRUE(m_student->LogIn("student1", m_server.Password("student1")));

  // The administrator watches the test before the student starts it.
  ASSERT_TRUE(m_admin->SelectTest("demo-arithmetic"));
  // The view is opened before the student starts, so the student's first answer already shows up
  // in it.
  m_admin->Windows().TestListWindow()->findChild<QAction*>("mnuAdminByTest")->trigger();
  client::admTest* view = m_admin->Windows().ServerViewWindow();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Server View - demo-arithmetic");

  ASSERT_TRUE(m_student->StartTest("demo-arithmetic"));
  ASSERT_TRUE(OnQuestion(1));
  ASSERT_TRUE(QuizDriver(*m_student->Windows().QuizWindow()).ChooseOption("5"));
  // The row is matched on question 1 and option 5 only; the correctness column is not checked.
  ASSERT_TRUE(WaitUntil([&] { return ProgressOf(*view, "student1").startsWith("1|5|"); }))
      << ProgressOf(*view, "student1").toStdString();

  // Question 1 is answered "5" again, then each answer is followed by Next, so the loop leaves the
  // student on question 4.
  const std::vector<QString> answers{"5", "42", "6"};
  for (std::size_t index = 0; index < answers.size(); ++index) {
    ASSERT_TRUE(OnQuestion(static_cast<int>(index) + 1));
    QuizDriver quiz(*m_student->Windows().QuizWindow());
    ASSERT_TRUE(quiz.ChooseOption(answers[index])) << answers[index].toStdString();
    quiz.Next();
  }
  ASSERT_TRUE(OnQuestion(4));
  ASSERT_TRUE(WaitUntil([&] { return ProgressOf(*view, "student1").startsWith("4|"); }));
  // Question 4 takes a typed answer. Pressing Next on it ends the test, and the quiz window goes
  // away.
  QuizDriver(*m_student->Windows().QuizWindow()).Type("100");
  QuizDriver(*m_student->Windows().QuizWindow()).Next();
  ASSERT_TRUE(WaitUntil([&] { return m_student->Windows().QuizWindow() == nullptr; }));
  // The score must reach the server before the row is expected to disappear from the view.
  ASSERT_TRUE(WaitUntil([&] { return !m_server.ScoresOf("student1").isEmpty(); }));
  // A scored taker leaves the view.
  ASSERT_TRUE(WaitUntil([&] { return ProgressOf(*view, "student1").isEmpty(); }));
  // Closing the server view brings the administrator back to the visible test list.
  view->close();
  ASSERT_TRUE(WaitUntil([&] { return m_admin->Windows().TestListWindow()->isVisible(); }));

  // The gradebook search finds the score under the student's name.
  m_admin->Windows().TestListWindow()->findChild<QAction*>("mnuGradebookSearch")->trigger();
  client::GBSearch* search = m_admin->Windows().GradebookWindow();
  ASSERT_NE(search, nullptr);
  search->findChild<QLineEdit*>("sUser")->setText("student1");
  search->findChild<QPushButton*>("Search")->click();
  const auto* scores = search->findChild<QTreeWidget*>("ScoresView");
  ASSERT_TRUE(WaitUntil([&] { return scores->topLevelItemCount() == 1; }));
  const QTreeWidgetItem* row = scores->topLevelItem(0);
  EXPECT_EQ(row->text(1).toStdString(), "student1");
  EXPECT_EQ(row->text(3).toStdString(), "Arithmetic Warm-up");
  // Columns 4, 5 and 6 hold the score as points of points, the percentage and the grade.
  EXPECT_EQ((row->text(4) + " " + row->text(5) + " " + row->text(6)).toStdString(), "5/5 100% A+");

  // Exported, the file holds the header line and the one row.
  QTemporaryDir folder;
  const QString path = folder.filePath("scores.tsv");
  // The queued name answers the save-file prompt that the export raises, so no dialog waits for
  // input.
  m_admin->Prompts().QueueSaveFileName(path);
  search->findChild<QAction*>("mnuFileExport")->trigger();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  // Splitting two lines ended by CR LF at '\n' gives three pieces: each line keeps its '\r', and
  // an empty piece follows the last line.
  ASSERT_EQ(lines.size(), 3);  // two lines, each ended by CR LF
  EXPECT_EQ(lines[0], "User\tDate\tTest\tScore\tMax Score\tGrade\r");
  // The date column varies between runs, so only the start and the end of the row are compared.
  EXPECT_TRUE(lines[1].startsWith("student1\t")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith("\tArithmetic Warm-up\t5\t5\tA+\r")) << lines[1].toStdString();
  // After writing the file, the export opens exactly this one path with the spreadsheet launcher.
  EXPECT_EQ(m_admin->Spreadsheet().Opened(), std::vector<QString>{path});
}

}  // namespace
}  // namespace orvane::e2e
