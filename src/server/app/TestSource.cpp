#include "server/app/TestSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/bankimport/BankImport.h"
#include "server/app/TestCheckCommand.h"

namespace orvane::server {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxPackageFileSize = 32 * 1024 * 1024;

// The files of a folder, for the items and pictures a question file beside them names: paths
// come checked by ResolvePackagePath, and a link that leads out of the folder is refused too.
class FolderFiles : public PackageFiles {
 public:
  explicit FolderFiles(fs::path folder) : m_folder(std::move(folder)) {}

  PackageFile Read(const std::string& path) override {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(m_folder, error);
    const fs::path file = fs::weakly_canonical(m_folder / path, error);
    const auto [rootEnd, fileAt] =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (error || rootEnd != root.end())
      return {std::nullopt, path + " lies outside the test's folder: copy it in"};
    if (!fs::is_regular_file(file, error)) return {std::nullopt, "there is no file " + path};
    if (fs::file_size(file, error) > kMaxPackageFileSize || error) {
      return {std::nullopt, path + " is larger than 32 MiB, more than any item or picture needs"};
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    if (!stream) return {std::nullopt, "cannot read " + path};
    return {bytes.str(), {}};
  }

 private:
  fs::path m_folder;
};

}  // namespace

TestSource ReadTestSource(const std::string& path, const std::string& pictureId) {
  TestSource source;
  TestFile file = ReadTestFile(path);
  if (!file.error.empty()) {
    source.error = file.error;
    return source;
  }
  const BankFormat format = DetectBankFormat(file.text);
  if (format == BankFormat::TestDocument) {
    source.document = std::move(file.text);
    return source;
  }
  const fs::path filePath(path);
  FolderFiles folder(filePath.parent_path().empty() ? fs::path(".") : filePath.parent_path());
  BankImport imported =
      ImportQuestionBank(std::move(file.text), &folder, filePath.filename().string(), pictureId);
  source.convertedFrom = FormatName(format);
  if (!imported.reports.empty()) source.report = FormatItemReports(path, imported.reports);
  if (!imported.error.empty()) {
    // XML of no known kind has no format to name: its error says what it is.
    source.error =
        path + ": " +
        (format == BankFormat::UnknownXml ? "" : std::string(FormatName(format)) + ": ") +
        imported.error;
    return source;
  }
  source.document = std::move(imported.written.document);
  source.pictures = std::move(imported.written.pictures);
  return source;
}

}  // namespace orvane::server
