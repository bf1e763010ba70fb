// The test window, taken through every question of every demo test on a small and a common
// screen: it keeps its size, fits the screen, shows its texts whole and its pictures undistorted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/quiz/Quiz.h"
#include "client/quiz/TestWindowSize.h"
#include "client/quiz/dlgCustomForm.h"
#include "support/client/AccessCheck.h"
#include "support/client/LayoutCheck.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(ORVANE_SOURCE_DIR) / "demo";

/// The demo document as the server serves it: its lines ended by CR LF.
std::string ServedDocument(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string served;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) served += '\r';
    served += text[at];
  }
  return served;
}

struct Screen {
  const char* name;
  QSize size;
};

class QuizLayoutTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // A script's dialog waits for its answer; the student takes its first button.
    m_answerDialogs.setInterval(20);
    QObject::connect(&m_answerDialogs, &QTimer::timeout, [] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<dlgCustomForm*>(widget);
        if (dialog != nullptr && dialog->isVisible()) {
          dialog->findChild<QPushButton*>("Button1")->click();
        }
      }
    });
    m_answerDialogs.start();
    ASSERT_TRUE(m_quiz.Start());
    // The demo's pictures are in the cache already, as after a first download.
    const std::filesystem::path cache = m_quiz.SignIn().PictureFolder();
    std::filesystem::create_directories(cache);
    for (const auto& picture : std::filesystem::directory_iterator(kDemo / "pictures")) {
      std::filesystem::copy_file(picture.path(), cache / picture.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  Quiz* Window() { return m_quiz.Window(); }

  /// The picture on screen has the proportions of its file, within 1%.
  void ExpectPictureUndistorted() {
    auto* image = Window()->findChild<QLabel*>("QImage");
    if (!image->isVisibleTo(Window())) return;
    const QPixmap shown = image->pixmap();
    ASSERT_FALSE(shown.isNull());
    bool compared = false;
    for (const auto& file : std::filesystem::directory_iterator(kDemo / "pictures")) {
      const QImage original(QString::fromStdString(file.path().string()));
      if (original.isNull()) continue;
      const double want = double(original.width()) / original.height();
      const double got = double(shown.width()) / shown.height();
      if (std::abs(got / want - 1) <= 0.01) compared = true;
    }
    EXPECT_TRUE(compared) << shown.width() << "x" << shown.height();
  }

  QTimer m_answerDialogs;
  support::QuizHarness m_quiz;
};

TEST_P(QuizLayoutTest, EveryQuestionFitsAndTheWindowKeepsItsSize) {
  const std::string document = ServedDocument(kDemo / "tests" / GetParam());
  ASSERT_FALSE(document.empty());
  ASSERT_TRUE(m_quiz.Open(document));
  for (const Screen screen : {Screen{"1024x768", {1024, 768}}, Screen{"1280x800", {1280, 800}}}) {
    SCOPED_TRACE(screen.name);
    Window()->resize(TestWindowSize(screen.size));
    support::ProcessPendingEvents();
    const QSize size = Window()->size();
    // The walk starts again from the first question for each screen.
    while (Window()->findChild<QGroupBox*>("QFrame")->title().startsWith("Question: ") &&
           support::QuizDriver(*Window()).FrameCaption() != "Question: 1 of 1" &&
           Window()->findChild<QWidget*>("PreviousQ")->isEnabled()) {
      support::QuizDriver(*Window()).Previous();
    }
    for (int step = 0; step < 40 && Window() != nullptr; ++step) {
      support::ProcessPendingEvents();
      const QString caption = support::QuizDriver(*Window()).FrameCaption();
      SCOPED_TRACE(caption.toStdString());
      EXPECT_EQ(Window()->size(), size);
      for (const QString& fault : support::LayoutFaults(*Window(), screen.size)) {
        ADD_FAILURE() << fault.toStdString();
      }
      ExpectPictureUndistorted();
      const QStringList parts = caption.mid(10).split(" of ");
      if (parts.size() != 2 || parts[0] == parts[1]) break;
      support::QuizDriver(*Window()).Skip();
    }
  }
  for (const QString& fault : support::AccessFaults(*Window())) {
    ADD_FAILURE() << fault.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(DemoTests, QuizLayoutTest,
                         testing::Values("all-types.txt", "arithmetic.txt", "feedback.txt",
                                         "geography.txt", "lab-safety.txt", "scripted.txt",
                                         "vocabulary.txt"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace orvane::client

namespace orvane::client {
namespace {

// A student who needs larger text or strong contrast chooses it once; the next test window opens
// with it.
TEST(QuizDisplayChoicesTest, AreRememberedForTheNextTestWindow) {
  support::QuizHarness quiz;
  ASSERT_TRUE(quiz.Start());
  const std::string document = ServedDocument(kDemo / "tests" / "arithmetic.txt");
  ASSERT_TRUE(quiz.Open(document));
  auto* statement = quiz.Window()->findChild<QLabel*>("QuestionText");
  const qreal normal = statement->font().pointSizeF();
  quiz.Window()->findChild<QAction*>("mnuLargerText")->trigger();
  quiz.Window()->findChild<QAction*>("mnuHighContrast")->trigger();
  EXPECT_GT(statement->font().pointSizeF(), normal);
  quiz.Window()->close();
  ASSERT_TRUE(support::WaitUntil([&] { return quiz.Window() == nullptr; }));

  ASSERT_TRUE(quiz.Open(document));
  EXPECT_TRUE(quiz.Window()->findChild<QAction*>("mnuLargerText")->isChecked());
  EXPECT_TRUE(quiz.Window()->findChild<QAction*>("mnuHighContrast")->isChecked());
  EXPECT_GT(quiz.Window()->findChild<QLabel*>("QuestionText")->font().pointSizeF(), normal);
  EXPECT_FALSE(quiz.Window()->styleSheet().isEmpty());
}

// Larger Text is for the whole window, not for the question alone; and the larger window still
// fits a 1024 x 768 screen.
TEST(QuizDisplayChoicesTest, LargerTextScalesEveryPartOfTheWindow) {
  support::QuizHarness quiz;
  ASSERT_TRUE(quiz.Start());
  ASSERT_TRUE(quiz.Open(ServedDocument(kDemo / "tests" / "all-types.txt")));
  Quiz* window = quiz.Window();
  const char* parts[] = {"Progress", "Navigator", "NextQ", "SkipQ", "SBPanel1", "TimeLeft"};
  std::vector<qreal> before;
  for (const char* part : parts)
    before.push_back(window->findChild<QWidget*>(part)->font().pointSizeF());
  QMenu* fileMenu = window->findChild<QMenu*>("mnuFile");
  const qreal menuBefore = fileMenu->font().pointSizeF();
  window->findChild<QAction*>("mnuLargerText")->trigger();
  for (std::size_t index = 0; index < std::size(parts); ++index) {
    EXPECT_GT(window->findChild<QWidget*>(parts[index])->font().pointSizeF(), before[index] * 1.2)
        << parts[index];
  }
  EXPECT_GT(fileMenu->font().pointSizeF(), menuBefore * 1.2);
  EXPECT_LE(window->minimumSizeHint().width(), 1024 - 40);
  EXPECT_LE(window->minimumSizeHint().height(), 768 - 40);
  window->findChild<QAction*>("mnuLargerText")->trigger();
}

/// How many pixels of the widget, as painted, are nearly white.
int WhitePixels(QWidget& widget) {
  const QImage painted = widget.grab().toImage();
  int white = 0;
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      if (qGray(painted.pixel(x, y)) > 200) ++white;
    }
  }
  return white;
}

// On black, a ring, a box or a bar drawn in the dark colours of the usual style would vanish;
// High Contrast draws their shapes in white.
TEST(QuizDisplayChoicesTest, HighContrastKeepsTheShapesOfTheControlsInView) {
  support::QuizHarness quiz;
  ASSERT_TRUE(quiz.Start());
  ASSERT_TRUE(quiz.Open(ServedDocument(kDemo / "tests" / "all-types.txt")));
  Quiz* window = quiz.Window();
  window->findChild<QAction*>("mnuHighContrast")->trigger();
  support::ProcessPendingEvents();
  // An option with an empty caption shows only its ring.
  auto* option = window->findChild<QRadioButton*>("Option1");
  const QString caption = option->text();
  option->setText(QString());
  EXPECT_GT(WhitePixels(*option), 10);
  option->setText(caption);
  auto* progress = window->findChild<QProgressBar*>("Progress");
  progress->setTextVisible(false);
  EXPECT_GT(WhitePixels(*progress), 20);
  progress->setTextVisible(true);
  window->findChild<QAction*>("mnuHighContrast")->trigger();
}

}  // namespace
}  // namespace orvane::client
