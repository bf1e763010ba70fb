#pragma once

#include <QString>
#include <optional>

#include "client/platform/PlatformError.h"

namespace orvane::client {

/// What asking for the spreadsheet program came to.
struct SpreadsheetStart {
  /// A program was found and asked to open the file.
  bool found = false;
  /// It was found but could not be started.
  std::optional<PlatformError> error;
};

/// Opens a file in the spreadsheet program without waiting for it. Behind an interface, so
/// tests never start a program.
class SpreadsheetLauncher {
 public:
  virtual ~SpreadsheetLauncher() = default;

  /// Starts the program on the file. Finding no program is no failure: `found` says so.
  virtual SpreadsheetStart Open(const QString& path) = 0;
};

/// The workstation's spreadsheet program: Excel at its usual place on Windows, else LibreOffice
/// Calc found on the PATH, else whatever the desktop opens the file with.
class DesktopSpreadsheetLauncher : public SpreadsheetLauncher {
 public:
  SpreadsheetStart Open(const QString& path) override;
};

}  // namespace orvane::client
