#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "client/platform/SpreadsheetLauncher.h"

namespace orvane::support {

/// Stands in for the spreadsheet program: records the files it is asked to open, and fails
/// when told to; never starts a program.
class FakeSpreadsheet : public client::SpreadsheetLauncher {
 public:
  client::SpreadsheetStart Open(const QString& path) override {
    m_opened.push_back(path);
    return {m_installed, m_failure};
  }

  const std::vector<QString>& Opened() const { return m_opened; }
  /// What every later Open reports; none for success.
  void FailWith(std::optional<client::PlatformError> failure) { m_failure = std::move(failure); }
  /// Whether a program stands in the way of finding none.
  void SetInstalled(bool installed) { m_installed = installed; }

 private:
  std::vector<QString> m_opened;
  std::optional<client::PlatformError> m_failure;
  bool m_installed = true;
};

}  // namespace orvane::support
