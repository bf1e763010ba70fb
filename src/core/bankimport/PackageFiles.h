#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// A file of a package, or why it cannot be had.
struct PackageFile {
  std::optional<std::string> bytes;
  std::string error;
};

/// The files that come with a question file: the entries of a content package, or the files
/// beside an item or test on disk. Paths are relative to the package's root, "/"-separated and
/// already checked by ResolvePackagePath.
class PackageFiles {
 public:
  virtual ~PackageFiles() = default;
  virtual PackageFile Read(const std::string& path) = 0;
};

/// The text with each "%" and two hexadecimal digits replaced by the byte they give, as a web
/// address writes "a b.png" ("a%20b.png").
std::string PercentDecoded(std::string_view text);

/// The package path a reference in the file at `base` names ("items/q1.xml" and
/// "../images/a%20b.png" give "images/a b.png"), or none when it leaves the package, is absolute,
/// names a web address or holds a backslash or a NUL.
std::optional<std::string> ResolvePackagePath(std::string_view base, std::string_view reference);

}  // namespace orvane
