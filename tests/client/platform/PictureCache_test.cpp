#include "client/platform/PictureCache.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <fstream>
#include <optional>

namespace orvane::client {
namespace {

class PictureCacheTest : public testing::Test {
 protected:
  std::filesystem::path Root() const {
    return std::filesystem::path(m_folder.path().toStdString()) / "ImageSave";
  }
  static void Put(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "picture";
  }

  QTemporaryDir m_folder;
};

TEST_F(PictureCacheTest, ARunStartsEmptyAndRemovesWhatEndedRunsLeft) {
  // A run that was killed: its lock names a process that is gone. Loose files of an older layout.
  const std::filesystem::path killed = Root() / "run-1";
  Put(killed / "map.png");
  {
    QProcess gone;
    gone.start("sleep", {"0.1"});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // The lock as a program writes it: process, its name, the machine and its identifiers.
    std::ofstream(killed / "run.lock") << pid << "\nsleep\n"
                                       << QSysInfo::machineHostName().toStdString() << "\n"
                                       << QSysInfo::machineUniqueId().toStdString() << "\n"
                                       << QSysInfo::bootUniqueId().toStdString() << "\n";
  }
  Put(Root() / "flag.png");
  Put(Root() / "half" / "flag.png");

  std::optional<PictureCacheRun> run;
  run.emplace(Root());
  EXPECT_TRUE(std::filesystem::is_directory(run->Folder()));
  EXPECT_EQ(run->Folder().parent_path(), Root());
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_FALSE(std::filesystem::exists(Root() / "flag.png"));
  EXPECT_FALSE(std::filesystem::exists(Root() / "half"));

  // A run still going keeps its pictures, however long it has run.
  Put(run->Folder() / "map.png");
  {
    PictureCacheRun second(Root());
    EXPECT_NE(second.Folder(), run->Folder());
    EXPECT_TRUE(std::filesystem::exists(run->Folder() / "map.png"));
  }
  // Ending normally takes the run's own folder with it.
  const std::filesystem::path folder = run->Folder();
  run.reset();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(PictureCacheTest, TheRunsFolderIsInTheUsersCacheFolder) {
  // XDG_CACHE_HOME points below the test's own folder, so nothing else is touched.
  qputenv("XDG_CACHE_HOME", m_folder.path().toUtf8() + "/cache");
  const std::filesystem::path userCache =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString();
  ASSERT_EQ(userCache.string().rfind(m_folder.path().toStdString() + "/cache", 0), 0u);
  const std::filesystem::path folder = PictureCacheFolder();
  EXPECT_EQ(folder.parent_path(), userCache / "ImageSave");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(PictureCacheFolder(), folder);
}

}  // namespace
}  // namespace orvane::client
