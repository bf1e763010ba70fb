#include "client/platform/PictureCache.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

namespace orvane::client {
namespace {

class PictureCacheTest : public testing::Test {
 protected:
  std::filesystem::path Folder() const { return m_folder.path().toStdString(); }

  QTemporaryDir m_folder;
};

TEST_F(PictureCacheTest, AWritableProgramFolderHoldsTheCache) {
  const std::filesystem::path program = Folder() / "program";
  std::filesystem::create_directory(program);
  EXPECT_EQ(PictureCacheFolderBelow(program, Folder() / "cache"), program / "ImageSave");
  EXPECT_TRUE(std::filesystem::is_directory(program / "ImageSave"));
}

TEST_F(PictureCacheTest, AProgramFolderThatTakesNoFilesSendsTheCacheToTheUsersFolder) {
  // A file where the program's folder would be: nothing can be created below it.
  const std::filesystem::path program = Folder() / "program";
  std::ofstream(program) << "not a folder";
  EXPECT_EQ(PictureCacheFolderBelow(program, Folder() / "cache"), Folder() / "cache" / "ImageSave");
}

}  // namespace
}  // namespace orvane::client
