#include "client/platform/SpreadsheetLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace orvane::client {
namespace {

constexpr const char* kExcelPath = "C:\\Program Files\\Microsoft Office\\Office10\\Excel.exe";

// QProcess gives no error number; its error kinds start at 0, so they are shifted past it.
SpreadsheetStart StartDetached(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (process.startDetached()) return {true, std::nullopt};
  return {true, PlatformError{static_cast<int>(process.error()) + 1, process.errorString()}};
}

}  // namespace

SpreadsheetStart DesktopSpreadsheetLauncher::Open(const QString& path) {
  // The file name goes to the program as one argument, never through a shell.
  if (QFileInfo::exists(kExcelPath)) return StartDetached(kExcelPath, {path});
  const QString calc = QStandardPaths::findExecutable("localc");
  if (!calc.isEmpty()) return StartDetached(calc, {path});
  const QString office = QStandardPaths::findExecutable("libreoffice");
  if (!office.isEmpty()) return StartDetached(office, {"--calc", path});
  // Without a known program the desktop's opener for the file is asked; finding none is not
  // an error of the export.
  return {QDesktopServices::openUrl(QUrl::fromLocalFile(path)), std::nullopt};
}

}  // namespace orvane::client
