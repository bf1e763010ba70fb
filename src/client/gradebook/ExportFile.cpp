#include "client/gradebook/ExportFile.h"

#include <QSaveFile>

namespace orvane::client {
namespace {

PlatformError ErrorOf(const QSaveFile& file) {
  return PlatformError{static_cast<int>(file.error()), file.errorString()};
}

}  // namespace

std::optional<PlatformError> ReplaceFileContent(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  // In a folder where no new file may be made, an existing file is still written in place.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return ErrorOf(file);
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    PlatformError error = ErrorOf(file);
    file.cancelWriting();
    return error;
  }
  if (!file.commit()) return ErrorOf(file);
  return std::nullopt;
}

}  // namespace orvane::client
