#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/authoring/DocumentProblem.h"
#include "server/store/Store.h"

namespace orvane::server {

/// The text of a test document file, or why there is none: missing, a folder, unreadable or
/// larger than any document the server takes.
struct TestFile {
  std::string text;
  std::string error;
};

TestFile ReadTestFile(const std::string& path);

/// Writes each problem as "FILE:LINE: error|warning: message".
void PrintProblems(std::ostream& out, const std::string& path,
                   const std::vector<DocumentProblem>& problems);

/// `test check`: the problems of each file and a summary line per file to `out`, files that
/// cannot be read to `error`. Another system's question file is converted first: its report
/// comes before the problems of the document it became, which `showDocument` (`--dry-run`)
/// prints too. Pictures are checked against `knownPictures` when given. Returns 1 when any file
/// has an error or cannot be read, else 0 (warnings alone pass).
int CheckTestFiles(const std::vector<std::string>& paths,
                   const std::set<std::string>* knownPictures, std::ostream& out,
                   std::ostream& error, bool showDocument = false);

/// The label problems of a converted file are given under, so their line numbers are read as
/// the converted document's.
std::string ConvertedLabel(const std::string& path);

/// The names of the pictures the store holds.
std::set<std::string> PictureNames(Store& store);

}  // namespace orvane::server
