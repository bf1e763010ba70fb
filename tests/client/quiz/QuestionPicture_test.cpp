/*
 * Checks QuestionPicture, which shows a question's picture in the controls it is handed. These are
 * a picture label, a progress bar, a View Image action, a status panel and a callback told whether
 * the layout needs room for a picture. A picture already in the cache folder is shown at once;
 * otherwise GetImage is sent and a timer updates the panel with the percent received. ImageData
 * checks the length, writes the cache file, shows the picture if it is still the one wanted and
 * answers Image->OK. Refusals, cancels and bad data show messages or hide the area, and late
 * answers for an abandoned request change nothing.
 */
#include "client/quiz/QuestionPicture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "client/quiz/ImageViewer.h"
#include "client/signin/SignIn.h"
#include "core/util/TempFiles.h"
#include "support/client/SignInHarness.h"
#include "support/client/TestPictures.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::PngBytes;
using support::SignInHarness;
using support::WaitUntil;

// Reads in binary, so the cached PNG can be compared byte for byte with what was sent.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QuestionPictureTest : public testing::Test {
 protected:
  // Start runs first because the QuestionPicture built at the end takes the harness's client.
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    m_qImage = new QLabel(&m_window);
    m_qImage->setFixedSize(200, 160);  // the test window's picture box
    m_viewImage = new QAction("&View Image", &m_window);
    m_panel = new QLabel(&m_window);
    m_progress = new QProgressBar(&m_window);
    m_window.show();
    // The layout callback appends each request to m_widths, so tests can check the last one and
    // that one was made at all.
    m_picture = std::make_unique<QuestionPicture>(
        m_harness.Client(), m_cache,
        QuestionPicture::Controls{m_qImage, m_progress, m_viewImage, m_panel,
                                  [this](bool withPicture) { m_widths.push_back(withPicture); }});
  }

  // DeleteTempFiles runs after every test, and the first test shows it removes the pictures
  // written to the cache.
  void TearDown() override { orvane::DeleteTempFiles(); }

  void Cache(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(m_cache);
    std::ofstream(m_cache / name, std::ios::binary) << bytes;
  }

  /// Sends a message of our own and waits for the server to have it, so every message sent
  /// before it has arrived too.
  bool Settle() {
    // Counts markers before sending, so the wait succeeds only on this marker's arrival and not on
    // an earlier one.
    const std::size_t before = m_harness.Server().CountOf("Marker");
    m_harness.Client().SendData("Marker", "", "");
    return WaitUntil([&] { return m_harness.Server().CountOf("Marker") == before + 1; });
  }

  bool Requested(const std::string& name) {
    return WaitUntil([&] {
      // Only the latest GetImage is compared, so an earlier request for another picture does not
      // satisfy the wait.
      const auto requests = m_harness.Server().ReceivedWith("GetImage");
      return !requests.empty() && requests.back().RequestParam == name;
    });
  }

  // The child timer named DownloadStatus is the one behind the panel's percent text; running means
  // the download text is still being refreshed.
  bool TimerRunning() const { return m_picture->findChild<QTimer*>("DownloadStatus")->isActive(); }

  // Besides the picture being hidden, at least one layout callback must have come, and the last
  // one must have asked for no picture.
  bool ShowsNothing() const {
    return !m_picture->Showing() && m_qImage->isHidden() && !m_viewImage->isVisible() &&
           !m_widths.empty() && !m_widths.back();
  }

  // Viewers are parented to the window, so counting its ImageViewer children counts every viewer
  // opened.
  std::size_t Viewers() const { return m_window.findChildren<ImageViewer*>().size(); }

  SignInHarness m_harness;
  QTemporaryDir m_folder;
  // Declared after m_folder, whose path it uses, so the temporary folder already exists when this
  // is computed.
  std::filesystem::path m_cache =
      std::filesystem::path(m_folder.path().toStdString()) / "ImageSave";
  // The window owns the label, action, panel and progress bar, so deleting it deletes them.
  QWidget m_window;
  QLabel* m_qImage = nullptr;
  QAction* m_viewImage = nullptr;
  QLabel* m_panel = nullptr;
  std::vector<bool> m_widths;
  QProgressBar* m_progress = nullptr;
  // Declared last so it is destroyed first, while the window and the controls it was given still
  // exist.
  std::unique_ptr<QuestionPicture> m_picture;
};

TEST_F(QuestionPictureTest, ACachedPictureIsShownAtOnceAndGoneAtTheEnd) {
  Cache("map.png", PngBytes(30, 20));
  m_picture->RetrieveImage("map.png");
  EXPECT_TRUE(m_picture->Showing());
  EXPECT_TRUE(m_qImage->isVisible());
  EXPECT_EQ(m_qImage->pixmap().size(), QSize(30, 20));
  EXPECT_TRUE(m_viewImage->isVisible());
  // Exactly one layout request, asking for a picture.
  EXPECT_EQ(m_widths, std::vector<bool>{true});
  EXPECT_EQ(m_panel->text(), "");
  EXPECT_FALSE(TimerRunning());
  // Settle guarantees that a GetImage sent earlier would already be counted, so the zero below is
  // meaningful.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_harness.Server().CountOf("GetImage"), 0u);

  orvane::DeleteTempFiles();
  EXPECT_FALSE(std::filesystem::exists(m_cache / "map.png"));
}

TEST_F(QuestionPictureTest, ADownloadShowsItsProgressThenThePictureAndIsAcknowledged) {
  m_picture->NoImage();
  m_picture->RetrieveImage("map.png");
  // Set at once by RetrieveImage; the percent is appended later by the timer, starting at 0%.
  EXPECT_EQ(m_panel->text(), "Downloading Image...");
  EXPECT_TRUE(std::filesystem::is_directory(m_cache));
  ASSERT_TRUE(Requested("map.png"));
  EXPECT_TRUE(ShowsNothing());
  EXPECT_TRUE(WaitUntil([&] { return m_panel->text() == "Downloading Image... (0%)"; }));
  // The panel reads the percent from the session, so changing it shows up on the timer's next
  // refresh.
  m_harness.Session().PercentReceived = 42;
  EXPECT_TRUE(WaitUntil([&] { return m_panel->text() == "Downloading Image... (42%)"; }));

  const std::string png = PngBytes(12, 8);
  // The header is the picture's name, a space, and the byte length of the data that follows.
  m_picture->ImageData("map.png " + std::to_string(png.size()), png);
  EXPECT_TRUE(m_picture->Showing());
  EXPECT_EQ(m_qImage->pixmap().size(), QSize(12, 8));
  EXPECT_TRUE(m_viewImage->isVisible());
  EXPECT_EQ(m_panel->text(), "");
  EXPECT_FALSE(TimerRunning());
  EXPECT_EQ(ReadFile(m_cache / "map.png"), png);
  EXPECT_TRUE(m_harness.Session().ImageRetrieved);
  EXPECT_FALSE(m_harness.Session().ImageError);
  EXPECT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("Image->OK") == 1; }));
  EXPECT_TRUE(m_harness.Prompts().Shown().empty());
}

TEST_F(QuestionPictureTest, DataShorterThanItsLengthShowsBothMessagesAndNothingElse) {
  m_picture->RetrieveImage("map.png");
  ASSERT_TRUE(Requested("map.png"));
  // The header claims 1000 bytes but 999 arrive, so both the string and file length messages
  // appear and no picture is shown.
  m_picture->ImageData("map.png 1000", std::string(999, 'x'));
  EXPECT_EQ(m_harness.Prompts().Texts(),
            (std::vector<QString>{"Error getting image 'map.png': String length doesn't match",
                                  "Error getting image 'map.png': File length doesn't match"}));
  EXPECT_TRUE(ShowsNothing());
  EXPECT_TRUE(m_harness.Session().ImageError);
  EXPECT_EQ(m_panel->text(), "");
  EXPECT_FALSE(TimerRunning());
  // The broken file is not left for a later display to take from the cache.
  EXPECT_FALSE(std::filesystem::exists(m_cache / "map.png"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_harness.Server().CountOf("Image->OK"), 0u);
}

TEST_F(QuestionPictureTest, AnUnreadableLengthIsALengthThatDoesNotMatch) {
  m_picture->RetrieveImage("map.png");
  ASSERT_TRUE(Requested("map.png"));
  // "many" is no number, so only the string length message appears and nothing is written.
  m_picture->ImageData("map.png many", PngBytes(4, 4));
  EXPECT_EQ(m_harness.Prompts().Texts(),
            std::vector<QString>{"Error getting image 'map.png': String length doesn't match"});
  EXPECT_TRUE(ShowsNothing());
  EXPECT_FALSE(std::filesystem::exists(m_cache / "map.png"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_harness.Server().CountOf("Image->OK"), 0u);
}

TEST_F(QuestionPictureTest, TheServersRefusalIsShownAndEndsTheDownloadText) {
  m_picture->RetrieveImage("map.png");
  ASSERT_TRUE(Requested("map.png"));
  // An empty name in the refusal still ends the current download.
  m_picture->ImageErrorReceived("", "No such picture");  // a server that does not name it
  EXPECT_EQ(m_harness.Prompts().Texts(),
            std::vector<QString>{"Error with image get request: No such picture"});
  EXPECT_TRUE(m_harness.Session().ImageError);
  EXPECT_EQ(m_panel->text(), "");
  EXPECT_FALSE(TimerRunning());
  EXPECT_FALSE(m_picture->Showing());
}

TEST_F(QuestionPictureTest, ACancelledTransferHidesThePictureArea) {
  Cache("old.png", PngBytes(5, 5));
  m_picture->RetrieveImage("old.png");
  ASSERT_TRUE(m_picture->Showing());
  m_picture->RetrieveImage("map.png");
  ASSERT_TRUE(Requested("map.png"));
  // CancelTransmission must succeed before CancelSent tells the picture a cancel is on its way;
  // TransferCancelled is the server's confirmation.
  ASSERT_TRUE(m_harness.Client().CancelTransmission());
  m_picture->CancelSent();
  m_picture->TransferCancelled();
  EXPECT_TRUE(ShowsNothing());
  EXPECT_EQ(m_panel->text(), "");
  EXPECT_FALSE(TimerRunning());
  EXPECT_TRUE(m_harness.Session().ImageError);
  // After a cancel both session flags are set.
  EXPECT_TRUE(m_harness.Session().ImageRetrieved);
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("CancelData") == 1; }));
  EXPECT_EQ(m_harness.Server().ReceivedWith("CancelData").front().RequestParam, "GetImage");
}

// Whether the server answers the cancelled request with a refusal naming it before confirming the
// cancel.
enum class LateAnswer { CancelOk, NamedRefusal };

struct MovedOnCase {
  const char* name;
  bool nextCached;
  LateAnswer answer;
};

class MovedOnTest : public QuestionPictureTest, public testing::WithParamInterface<MovedOnCase> {};

// The student moves on while a picture downloads: the window cancels it and the next question
// asks for its own picture before the server's answer to the old request arrives. That answer
// must leave the next question's picture alone.
TEST_P(MovedOnTest, ALateAnswerForTheOldRequestChangesNothingOnScreen) {
  m_picture->RetrieveImage("old.png");
  ASSERT_TRUE(Requested("old.png"));
  ASSERT_TRUE(m_harness.Client().CancelTransmission());
  m_picture->CancelSent();
  // NoImage after the cancel is the move to the next question, before its picture is asked for.
  m_picture->NoImage();
  if (GetParam().nextCached) Cache("next.png", PngBytes(7, 7));
  m_picture->RetrieveImage("next.png");
  if (!GetParam().nextCached) {
    ASSERT_TRUE(Requested("next.png"));
  }

  // The server answers the request and the cancel in turn; for a picture it does not have,
  // the request's answer is a refusal.
  if (GetParam().answer == LateAnswer::NamedRefusal) {
    m_picture->ImageErrorReceived("old.png", "The picture 'old.png' does not exist.");
  }
  // The cancel confirmation for old.png arrives after next.png was asked for and must not hide or
  // end that download.
  m_picture->TransferCancelled();
  EXPECT_TRUE(m_harness.Prompts().Shown().empty());
  // Neither the late refusal nor the confirmation counts as an error for the picture now wanted.
  EXPECT_FALSE(m_harness.Session().ImageError);
  if (!GetParam().nextCached) {
    EXPECT_EQ(m_panel->text(), "Downloading Image...");
    const std::string png = PngBytes(7, 7);
    m_picture->ImageData("next.png " + std::to_string(png.size()), png);
  }
  EXPECT_TRUE(m_picture->Showing());
  EXPECT_EQ(m_qImage->pixmap().size(), QSize(7, 7));

  // A cancel of the picture still wanted is honoured as before.
  m_picture->RetrieveImage("third.png");
  ASSERT_TRUE(Requested("third.png"));
  ASSERT_TRUE(m_harness.Client().CancelTransmission());
  m_picture->CancelSent();
  m_picture->TransferCancelled();
  EXPECT_TRUE(ShowsNothing());
}

// The fourth argument names each instance after its row, such as CancelThenCachedPicture.
INSTANTIATE_TEST_SUITE_P(
    Answers, MovedOnTest,
    testing::Values(MovedOnCase{"CancelThenCachedPicture", true, LateAnswer::CancelOk},
                    MovedOnCase{"CancelThenFetchedPicture", false, LateAnswer::CancelOk},
                    MovedOnCase{"RefusalThenCachedPicture", true, LateAnswer::NamedRefusal},
                    MovedOnCase{"RefusalThenFetchedPicture", false, LateAnswer::NamedRefusal}),
    [](const testing::TestParamInfo<MovedOnCase>& info) { return info.param.name; });

TEST_F(QuestionPictureTest, APictureForAnotherQuestionIsCachedButNotShown) {
  m_picture->RetrieveImage("first.png");
  ASSERT_TRUE(Requested("first.png"));
  m_picture->NoImage();
  m_picture->RetrieveImage("second.png");
  ASSERT_TRUE(Requested("second.png"));
  const std::string png = PngBytes(6, 6);
  // Data for first.png arrives while second.png is wanted: it is cached and acknowledged, but the
  // download text and timer go on.
  m_picture->ImageData("first.png " + std::to_string(png.size()), png);
  EXPECT_FALSE(m_picture->Showing());
  EXPECT_EQ(m_panel->text(), "Downloading Image...");
  EXPECT_TRUE(TimerRunning());
  EXPECT_EQ(ReadFile(m_cache / "first.png"), png);
  EXPECT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("Image->OK") == 1; }));

  // The wanted picture still shows when it comes.
  m_picture->ImageData("second.png " + std::to_string(png.size()), png);
  EXPECT_TRUE(m_picture->Showing());
}

TEST_F(QuestionPictureTest, APictureKeepsItsProportionsInItsBox) {
  struct Row {
    QSize picture;
    QSize shown;
  };
  int number = 0;
  // The box is 200x160. 400x100 scales by 0.5 to 200x50, and 100x400 scales by 0.4 to 40x160.
  // 60x30 already fits and is not enlarged.
  for (const Row& row :
       {Row{{400, 100}, {200, 50}}, Row{{100, 400}, {40, 160}}, Row{{60, 30}, {60, 30}}}) {
    const std::string name = "picture" + std::to_string(++number) + ".png";
    Cache(name, PngBytes(row.picture.width(), row.picture.height()));
    m_picture->RetrieveImage(name);
    EXPECT_EQ(m_qImage->pixmap().size(), row.shown) << name;
  }
}

TEST_F(QuestionPictureTest, ACachedFileThatIsNoPictureShowsNothing) {
  // A cached file that cannot be read as a picture shows nothing, and no new request is sent for
  // it.
  Cache("broken.png", "this is not a picture");
  m_picture->RetrieveImage("broken.png");
  EXPECT_TRUE(ShowsNothing());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_harness.Server().CountOf("GetImage"), 0u);
}

TEST_F(QuestionPictureTest, ANameWithSpacesIsFetchedAndStoredWhole) {
  // The name contains a space, yet the request and the cache file use it whole, and the header's
  // length still parses.
  m_picture->RetrieveImage("river map.png");
  ASSERT_TRUE(Requested("river map.png"));
  const std::string png = PngBytes(3, 3);
  m_picture->ImageData("river map.png " + std::to_string(png.size()), png);
  EXPECT_TRUE(m_picture->Showing());
  EXPECT_EQ(ReadFile(m_cache / "river map.png"), png);
}

// Each call, menu choice or click opens a separate viewer rather than raising an existing one.
TEST_F(QuestionPictureTest, EachClickOrMenuChoiceOpensAnotherViewer) {
  Cache("map.png", PngBytes(30, 20));
  m_picture->RetrieveImage("map.png");
  m_picture->OpenViewer();
  m_picture->OpenViewer();
  EXPECT_EQ(Viewers(), 2u);
  m_viewImage->trigger();
  EXPECT_EQ(Viewers(), 3u);
  const QPointF inside(5, 5);
  // A press and a release at (5,5) inside the picture label, with the matching global position,
  // make one click.
  QMouseEvent press(QEvent::MouseButtonPress, inside, m_qImage->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, m_qImage->mapToGlobal(inside),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_qImage, &press);
  QCoreApplication::sendEvent(m_qImage, &release);
  EXPECT_EQ(Viewers(), 4u);
  for (ImageViewer* viewer : m_window.findChildren<ImageViewer*>()) {
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->findChild<QLabel*>("QImage")->pixmap().size(), QSize(30, 20));
  }
}

// Wraps the name so PrintTo can show it in quotes in failure messages.
struct UnsafeName {
  std::string name;
};

void PrintTo(const UnsafeName& row, std::ostream* out) {
  *out << '"' << row.name << '"';
}

class UnsafePictureNameTest : public QuestionPictureTest,
                              public testing::WithParamInterface<UnsafeName> {};

// Names with parent references, path separators of either kind or a drive prefix must be refused
// before any request or write.
TEST_P(UnsafePictureNameTest, IsNeitherFetchedNorWritten) {
  const std::string& name = GetParam().name;
  m_picture->RetrieveImage(name);
  EXPECT_TRUE(ShowsNothing());
  EXPECT_EQ(m_panel->text(), "");
  const std::string png = PngBytes(4, 4);
  // Data arriving under an unsafe name is ignored too: nothing is shown or acknowledged.
  m_picture->ImageData(name + " " + std::to_string(png.size()), png);
  EXPECT_FALSE(m_picture->Showing());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_harness.Server().CountOf("GetImage"), 0u);
  EXPECT_EQ(m_harness.Server().CountOf("Image->OK"), 0u);
  // No file anywhere in the temporary folder: not in the cache, not beside it.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(m_folder.path().toStdString())) {
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafePictureNameTest,
                         testing::Values(UnsafeName{"../escape.png"}, UnsafeName{".."},
                                         UnsafeName{"pictures/map.png"},
                                         UnsafeName{"..\\escape.png"}, UnsafeName{"C:map.png"}));

}  // namespace
}  // namespace orvane::client
