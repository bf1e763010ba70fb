#include "server/app/TestCheckCommand.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/authoring/TestDocumentCheck.h"
#include "core/util/TextFileEncoding.h"
#include "server/app/TestImporter.h"
#include "server/app/TestSource.h"

namespace orvane::server {

TestFile ReadTestFile(const std::string& path) {
  std::error_code statusError;
  const auto status = std::filesystem::status(path, statusError);
  // A file in a folder this user may not enter (a home folder of mode 0700, for the service's
  // user) cannot even be looked at: say so, rather than that it is not there.
  if (status.type() == std::filesystem::file_type::none) {
    return {{}, "Cannot read " + path + ": " + statusError.message()};
  }
  if (!std::filesystem::exists(status)) {
    return {{}, "Cannot read " + path + ": no such file"};
  }
  if (std::filesystem::is_directory(status)) {
    return {{}, path + " is a folder, not a test document"};
  }
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError && size > TestImporter::kMaxDocumentSize) {
    return {{}, path + ": larger than 32 MiB, which no test document is"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return {{}, "Cannot read " + path + ": " + std::strerror(errno)};
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return {{}, "Cannot read " + path + ": " + std::strerror(errno)};
  // Notepad's "Unicode" is UTF-16, which the check and the import then read as the UTF-8 it is.
  if (auto utf8 = Utf16FileToUtf8(text.str())) return {std::move(*utf8), {}};
  return {text.str(), {}};
}

void PrintProblems(std::ostream& out, const std::string& path,
                   const std::vector<DocumentProblem>& problems) {
  for (const DocumentProblem& problem : problems) out << FormatProblem(path, problem) << "\n";
}

std::string ConvertedLabel(const std::string& path) {
  return path + " (converted)";
}

int CheckTestFiles(const std::vector<std::string>& paths,
                   const std::set<std::string>* knownPictures, std::ostream& out,
                   std::ostream& error, bool showDocument) {
  int exitCode = 0;
  for (const std::string& path : paths) {
    const std::string id = std::filesystem::path(path).stem().string();
    const TestSource source = ReadTestSource(path, id);
    for (const std::string& line : source.report) out << line << "\n";
    if (!source.error.empty()) {
      error << source.error << "\n";
      exitCode = 1;
      continue;
    }
    std::string document = source.document;
    std::string label = path;
    if (!source.convertedFrom.empty()) {
      // The converted document is checked as import stores it: in Windows-1252.
      const PreparedTest prepared = TestImporter::Prepare(source.document, "", id);
      if (!prepared.error.empty()) {
        error << path << ": the converted document: " << prepared.error << "\n";
        exitCode = 1;
        continue;
      }
      document = prepared.test.document;
      label = ConvertedLabel(path);
    }
    // The pictures a converted file brings are imported with it.
    std::set<std::string> pictures =
        knownPictures != nullptr ? *knownPictures : std::set<std::string>{};
    for (const BankPicture& picture : source.pictures) pictures.insert(picture.name);
    const std::vector<DocumentProblem> problems = CheckTestDocument(
        document, knownPictures != nullptr || !source.pictures.empty() ? &pictures : nullptr);
    if (showDocument) out << document;
    PrintProblems(out, label, problems);
    out << ProblemSummary(label, problems) << "\n";
    if (HasErrors(problems)) exitCode = 1;
  }
  return exitCode;
}

std::set<std::string> PictureNames(Store& store) {
  std::set<std::string> names;
  for (const PictureSummary& picture : store.Pictures()) names.insert(picture.name);
  return names;
}

}  // namespace orvane::server
