// The test-author guide shows documents that teachers copy, so each of them is a file under
// docs/examples/ that must load and pass the checker, and every document line the guide shows
// must be in one of those files: the guide cannot drift from what the checker accepts.

#include "core/authoring/TestDocumentCheck.h"
#include "core/quiz/TestDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = ORVANE_SOURCE_DIR;
const fs::path kExamples = kSourceDir / "docs" / "examples";
/// Documents with a fault that the guide shows on purpose; they are not examples to copy.
const fs::path kMistakes = kExamples / "mistakes";

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<fs::path> TextFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      files.push_back(entry.path());
    }
  }
  std::ranges::sort(files);
  return files;
}

std::string Describe(const std::string& file, const std::vector<DocumentProblem>& problems) {
  std::string text;
  for (const DocumentProblem& problem : problems) text += FormatProblem(file, problem) + "\n";
  return text;
}

// The server sends a document with CR LF line ends, whatever the file on disk uses.
std::string AsSent(const std::string& text) {
  std::string document;
  for (const std::string& line : Lines(text)) document += line + "\r\n";
  return document;
}

// Every line but the marker lines is a question record. (An "{ORDER}" line would ask some
// questions twice; no example or demo has one.)
bool IsQuestionRecord(const std::string& line) {
  return !line.empty() && !line.starts_with("{");
}

TEST(GuideExamplesTest, EveryExampleAndDemoDocumentLoadsAndPassesTheCheck) {
  std::vector<fs::path> documents = TextFiles(kExamples);
  ASSERT_FALSE(documents.empty()) << kExamples;
  const std::vector<fs::path> demos = TextFiles(kSourceDir / "demo" / "tests");
  ASSERT_FALSE(demos.empty());
  documents.insert(documents.end(), demos.begin(), demos.end());
  for (const fs::path& path : documents) {
    SCOPED_TRACE(path.string());
    const std::string text = ReadFile(path);
    const std::vector<DocumentProblem> problems = CheckTestDocument(text);
    // The warnings are listed too: they often explain the error.
    EXPECT_FALSE(HasErrors(problems)) << Describe(path.filename().string(), problems);
    // The loader makes one question of every record line, as the checker counted them.
    const LoadedTest test = LoadTestDocument(AsSent(text), [] { return 0.0; });
    EXPECT_EQ(test.QuizDat.Count(), std::ranges::count_if(Lines(text), IsQuestionRecord))
        << "the loader and the record lines disagree";
  }
}

// The tutorial shows what `test check` says about a document with one '|' missing; the mistake
// file is that document, and the guide quotes the checker's words for it.
struct ShownMistake {
  const char* file;
  /// The name the guide gives the file in the checker's output.
  const char* shownAs;
};

constexpr ShownMistake kShownMistakes[] = {
    {"first-test-missing-bar.txt", "first-test.txt"},
};

/// What `test check` prints for each example under its own name and for each shown mistake under
/// the name the guide gives it, and those names.
struct CheckerOutput {
  std::vector<std::string> names;
  std::vector<std::string> lines;

  void Add(const std::string& name, const std::vector<DocumentProblem>& problems) {
    names.push_back(name);
    for (const DocumentProblem& problem : problems) lines.push_back(FormatProblem(name, problem));
    lines.push_back(ProblemSummary(name, problems));
  }

  /// Whether the line is the checker's about one of the files.
  bool IsAbout(const std::string& line) const {
    return std::ranges::any_of(
        names, [&](const std::string& name) { return line.starts_with(name + ":"); });
  }
};

CheckerOutput CheckerOutputOfTheExamples() {
  CheckerOutput output;
  for (const fs::path& path : TextFiles(kExamples)) {
    output.Add(path.filename().string(), CheckTestDocument(ReadFile(path)));
  }
  for (const ShownMistake& mistake : kShownMistakes) {
    output.Add(mistake.shownAs, CheckTestDocument(ReadFile(kMistakes / mistake.file)));
  }
  return output;
}

TEST(GuideExamplesTest, EveryShownMistakeHasAnError) {
  for (const ShownMistake& mistake : kShownMistakes) {
    const std::vector<DocumentProblem> problems =
        CheckTestDocument(ReadFile(kMistakes / mistake.file));
    EXPECT_TRUE(HasErrors(problems)) << mistake.file;
  }
}

struct FencedBlock {
  std::string language;
  std::size_t firstLine = 0;
  std::vector<std::string> lines;
};

std::vector<FencedBlock> FencedBlocks(const std::vector<std::string>& markdown) {
  std::vector<FencedBlock> blocks;
  bool inside = false;
  for (std::size_t i = 0; i < markdown.size(); ++i) {
    // A block inside a list item is indented like the item's text.
    const std::size_t indent = std::min(markdown[i].find_first_not_of(' '), markdown[i].size());
    const std::string line = markdown[i].substr(indent);
    if (line.starts_with("```")) {
      if (!inside) blocks.push_back({line.substr(3), i + 2, {}});
      inside = !inside;
    } else if (inside && !line.empty()) {
      blocks.back().lines.push_back(line);
    }
  }
  return blocks;
}

bool IsDocumentLine(const std::string& line) {
  for (const char* marker : {"{HEADER}", "{TRIGGER}", "{VARIABLES}", "{ORDER}", "{TESTID}"}) {
    if (line.starts_with(marker)) return true;
  }
  return line.find('|') != std::string::npos;
}

// Shell blocks hold commands; text blocks hold what the commands print, which is checked where
// the guide quotes the checker on an example or a shown mistake. Every other block holds document
// lines (each a whole line of an example file) or script entries (each part of a line of one).
TEST(GuideExamplesTest, EveryDocumentLineOfTheGuideIsInAnExampleFile) {
  std::vector<std::string> exampleLines;
  for (const auto& entry : fs::recursive_directory_iterator(kExamples)) {
    if (entry.path().extension() != ".txt") continue;
    const std::vector<std::string> lines = Lines(ReadFile(entry.path()));
    exampleLines.insert(exampleLines.end(), lines.begin(), lines.end());
  }
  const CheckerOutput output = CheckerOutputOfTheExamples();
  const std::vector<FencedBlock> blocks =
      FencedBlocks(Lines(ReadFile(kSourceDir / "docs" / "test-author-guide.md")));
  ASSERT_FALSE(blocks.empty());
  for (const FencedBlock& block : blocks) {
    SCOPED_TRACE("block at line " + std::to_string(block.firstLine) + " of the guide");
    for (const std::string& line : block.lines) {
      if (block.language == "sh") continue;
      if (block.language == "text") {
        if (output.IsAbout(line)) {
          EXPECT_TRUE(std::ranges::find(output.lines, line) != output.lines.end())
              << line << "\nis not what the checker says; it says:\n"
              << testing::PrintToString(output.lines);
        }
        continue;
      }
      const bool found =
          IsDocumentLine(line)
              ? std::ranges::find(exampleLines, line) != exampleLines.end()
              : std::ranges::any_of(exampleLines, [&](const std::string& exampleLine) {
                  return exampleLine.find(line) != std::string::npos;
                });
      EXPECT_TRUE(found) << "no file in docs/examples holds\n" << line;
    }
  }
}

}  // namespace
}  // namespace orvane
