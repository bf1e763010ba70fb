/*
 * Tests FileExists and MakeFolder inside a folder in the system temp directory. The folder is
 * named after the current test, so tests do not share files, and it is removed before and after
 * each test.
 */
#include "core/util/FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvane {
namespace {

namespace fs = std::filesystem;

class FileHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("orvane_file_helpers_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removing first clears whatever an interrupted earlier run left under the same name.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  fs::path Write(const std::string& name, const std::string& content) {
    const fs::path path = m_folder / name;
    // Binary mode writes the content byte for byte. The temporary stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path m_folder;
};

TEST_F(FileHelpersTest, FileExistsOnlyForReadableFilesWithContent) {
  EXPECT_TRUE(FileExists(Write("picture.gif", "GIF89a")));
  // A file with no bytes counts as absent, as do a missing file, a folder and an empty path.
  EXPECT_FALSE(FileExists(Write("empty.gif", "")));
  EXPECT_FALSE(FileExists(m_folder / "missing.gif"));
  EXPECT_FALSE(FileExists(m_folder));
  EXPECT_FALSE(FileExists(m_folder / "missing" / "below.gif"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileHelpersTest, MakeFolderCreatesAndIgnoresFailures) {
  const fs::path cache = m_folder / "install" / "ImageSave";
  MakeFolder(cache);
  EXPECT_TRUE(fs::is_directory(cache));
  // The folder exists already: nothing happens and nothing is reported.
  MakeFolder(cache);
  EXPECT_TRUE(fs::is_directory(cache));
  // A file stands where the folder should go: the failure is ignored, the file is kept.
  const fs::path blocker = Write("blocker", "x");
  MakeFolder(blocker);
  EXPECT_TRUE(fs::is_regular_file(blocker));
  // A folder cannot be made below a regular file; the call returns without throwing and creates
  // nothing.
  MakeFolder(blocker / "below");
  EXPECT_FALSE(fs::exists(blocker / "below"));
}

}  // namespace
}  // namespace orvane
