#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/bankimport/BankContent.h"
#include "core/bankimport/PackageFiles.h"

namespace orvane {

/// Finds the pictures an item's text names and makes the first the question's picture: the
/// client's HTML view loads no picture, and a question shows one beside it. A picture may be
/// embedded ("data:image/png;base64,..."), one of the item's own files (Moodle's
/// "@@PLUGINFILE@@/name"), or a file of the package beside the item. Every picture that cannot be
/// had is named in the item's report with the reason.
class PictureFinder {
 public:
  /// `package` may be null (a file read on its own); `base` is the item's path in it.
  PictureFinder(BankContent& bank, PackageFiles* package, std::string base);

  /// An item's own embedded files, by name.
  void SetOwnFiles(std::map<std::string, std::string> files) { m_ownFiles = std::move(files); }

  /// Attaches the picture the first source names; the others are reported as left out.
  void Attach(DraftQuestion& question, const std::vector<std::string>& sources);
  /// Attaches a picture given as bytes (an old export's base64 element) under a name.
  void AttachBytes(DraftQuestion& question, std::string name, std::string_view base64);

 private:
  // The picture's index, or kNoPicture with the reason added to the report.
  std::size_t Find(ItemReport& report, const std::string& source);
  std::size_t FromData(ItemReport& report, const std::string& source);

  BankContent& m_bank;
  PackageFiles* m_package;
  std::string m_base;
  std::map<std::string, std::string> m_ownFiles;
};

}  // namespace orvane
