#include "core/util/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvane {
namespace {

namespace fs = std::filesystem;

class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("orvane_temp_files_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    // Start from an empty list whatever an earlier test left.
    DeleteTempFiles();
  }
  void TearDown() override { fs::remove_all(m_folder); }

  fs::path Write(const std::string& name) {
    const fs::path path = m_folder / name;
    std::ofstream(path, std::ios::binary) << "data";
    return path;
  }

  fs::path m_folder;
};

TEST_F(TempFilesTest, DeletesEveryListedFileAndGoesOnPastFailures) {
  const fs::path first = Write("first.jpg");
  const fs::path gone = Write("gone.jpg");
  const fs::path last = Write("last.jpg");
  const fs::path kept = Write("kept.jpg");
  RegisterTempFile(first);
  RegisterTempFile(first);  // listed twice: the second delete finds nothing and is skipped
  RegisterTempFile(gone);
  fs::remove(gone);  // already gone when the list is cleared
  RegisterTempFile(m_folder / "never" / "existed.jpg");
  RegisterTempFile(m_folder);  // a folder is not a file and stays
  RegisterTempFile(last);

  DeleteTempFiles();

  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(last));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::is_directory(m_folder));
}

TEST_F(TempFilesTest, EmptiesTheListSoLaterFilesOfTheSameNameSurvive) {
  const fs::path picture = Write("picture.png");
  RegisterTempFile(picture);
  DeleteTempFiles();
  ASSERT_FALSE(fs::exists(picture));

  // The name is written again but not registered again: the next clear must leave it.
  Write("picture.png");
  DeleteTempFiles();
  EXPECT_TRUE(fs::exists(picture));
}

}  // namespace
}  // namespace orvane
