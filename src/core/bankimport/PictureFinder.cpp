/*
 * Turns the picture sources an item names into bytes, stores them in the bank through AddPicture,
 * and keeps the returned index as the question's picture. It writes a change to the item's report
 * for each source it skips. Attach and AttachBytes are the entry points, and a question keeps its
 * first picture. Find tries, in order: embedded data, the item's own files (set beforehand with
 * SetOwnFiles), web addresses, and paths inside the package.
 */
#include "core/bankimport/PictureFinder.h"

#include "core/bankimport/Base64.h"

namespace orvane {
namespace {

// Moodle's prefix for a file carried inside the item; the rest of the source is the file's name.
constexpr std::string_view kPluginFile = "@@PLUGINFILE@@/";
// Only files read from the package are checked against this size.
constexpr std::size_t kMaxPictureSize = 16 * 1024 * 1024;

// Shortens long sources, such as a whole data address, to 57 characters plus "..." so the report
// stays readable.
std::string ShortSource(const std::string& source) {
  return source.size() > 60 ? source.substr(0, 57) + "..." : source;
}

// "image/png" gives "png"; the picture's name needs an ending the client knows it by.
std::string EndingOf(std::string_view mediaType) {
  const std::size_t slash = mediaType.find('/');
  // A media type without a slash is named as a png.
  std::string ending(slash == std::string_view::npos ? "png" : mediaType.substr(slash + 1));
  if (ending == "jpeg") ending = "jpg";
  if (ending == "svg+xml") ending = "svg";
  return ending;
}

}  // namespace

PictureFinder::PictureFinder(BankContent& bank, PackageFiles* package, std::string base)
    : m_bank(bank), m_package(package), m_base(std::move(base)) {}

void PictureFinder::Attach(DraftQuestion& question, const std::vector<std::string>& sources) {
  ItemReport& report = m_bank.Report(question.report);
  for (const std::string& source : sources) {
    // Once a picture is set, each later source is reported without being looked up.
    if (question.picture != DraftQuestion::kNoPicture) {
      report.Change("the picture '" + ShortSource(source) +
                    "' is left out: a question shows one picture");
      continue;
    }
    question.picture = Find(report, source);
  }
}

void PictureFinder::AttachBytes(DraftQuestion& question, std::string name,
                                std::string_view base64) {
  ItemReport& report = m_bank.Report(question.report);
  // An old base64 element that holds a whole data address is read the same way as an embedded
  // source.
  if (std::string_view(base64).starts_with("data:")) {
    const std::size_t picture = FromData(report, std::string(base64));
    if (question.picture == DraftQuestion::kNoPicture) question.picture = picture;
    return;
  }
  std::optional<std::string> bytes = DecodeBase64(base64);
  // Data that decodes to nothing counts as damaged.
  if (!bytes || bytes->empty()) {
    report.Change("the picture '" + name +
                  "' is left out: its base64 data is damaged or cut short");
  } else if (question.picture != DraftQuestion::kNoPicture) {
    report.Change("the picture '" + name + "' is left out: a question shows one picture");
  } else {
    question.picture = m_bank.AddPicture(std::move(name), std::move(*bytes));
  }
}

std::size_t PictureFinder::FromData(ItemReport& report, const std::string& source) {
  const std::size_t comma = source.find(',');
  // The header is the text before the first comma: "data:image/png;base64,AAAA" gives
  // "data:image/png;base64".
  const std::string_view header = std::string_view(source).substr(0, comma);
  if (comma == std::string::npos || !header.ends_with(";base64") ||
      !header.starts_with("data:image/")) {
    report.Change("the picture '" + ShortSource(source) +
                  "' is left out: only base64 pictures can be embedded");
    return DraftQuestion::kNoPicture;
  }
  std::optional<std::string> bytes = DecodeBase64(std::string_view(source).substr(comma + 1));
  if (!bytes || bytes->empty()) {
    report.Change("an embedded picture is left out: its base64 data is damaged or cut short");
    return DraftQuestion::kNoPicture;
  }
  // Drops "data:" (5 characters) and ";base64" (7 characters): "data:image/png;base64" gives
  // "image/png", and the picture is named "picture.png".
  const std::string_view mediaType = header.substr(5, header.size() - 5 - 7);
  return m_bank.AddPicture("picture." + EndingOf(mediaType), std::move(*bytes));
}

std::size_t PictureFinder::Find(ItemReport& report, const std::string& source) {
  if (source.starts_with("data:")) return FromData(report, source);
  if (source.starts_with(kPluginFile)) {
    // The text names the file as a web address does ("cell%20view.png"), the file itself not.
    const std::string name = PercentDecoded(source.substr(kPluginFile.size()));
    // The decoded name must equal a key given to SetOwnFiles. Those files are held as base64 text
    // and decoded only when a source names them.
    const auto own = m_ownFiles.find(name);
    if (own == m_ownFiles.end()) {
      report.Change("the picture '" + name + "' is left out: the file does not hold it");
      return DraftQuestion::kNoPicture;
    }
    std::optional<std::string> bytes = DecodeBase64(own->second);
    if (!bytes || bytes->empty()) {
      report.Change("the picture '" + name +
                    "' is left out: its base64 data is damaged or cut short");
      return DraftQuestion::kNoPicture;
    }
    return m_bank.AddPicture(name, std::move(*bytes));
  }
  // A source starting with "//" borrows the page's scheme, so it is treated as a web address too.
  if (source.starts_with("http:") || source.starts_with("https:") || source.starts_with("//")) {
    report.Change("the picture '" + ShortSource(source) +
                  "' is left out: pictures on the web are not fetched; import it with "
                  "'picture import' and name it in the question");
    return DraftQuestion::kNoPicture;
  }
  // Any other source is taken as a path relative to the item's own path in the package.
  const std::optional<std::string> path = ResolvePackagePath(m_base, source);
  if (!path) {
    report.Change("the picture '" + ShortSource(source) +
                  "' is left out: its path leaves the package or is not a plain path");
    return DraftQuestion::kNoPicture;
  }
  if (m_package == nullptr) {
    report.Change("the picture '" + *path + "' is left out: there is no package to take it from");
    return DraftQuestion::kNoPicture;
  }
  PackageFile file = m_package->Read(*path);
  if (!file.bytes) {
    report.Change("the picture '" + *path + "' is left out: " + file.error);
    return DraftQuestion::kNoPicture;
  }
  if (file.bytes->size() > kMaxPictureSize) {
    report.Change("the picture '" + *path + "' is left out: larger than 16 MiB");
    return DraftQuestion::kNoPicture;
  }
  // The picture is named by the last path segment: "images/a b.png" gives "a b.png".
  const std::size_t slash = path->rfind('/');
  return m_bank.AddPicture(slash == std::string::npos ? *path : path->substr(slash + 1),
                           std::move(*file.bytes));
}

}  // namespace orvane
