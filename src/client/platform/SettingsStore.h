#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace orvane::client {

/// The client's settings: text values under the program's key, one store per user and one per
/// machine. On Windows they are the registry key "Software\Corbelwyn Inc\Orvane" under the
/// current user's and the machine's root; elsewhere the per-user and system INI files of the
/// same organization and application.
class SettingsStore {
 public:
  static constexpr const char* kOrganization = "Corbelwyn Inc";
  static constexpr const char* kApplication = "Orvane";

  /// The platform's own stores.
  SettingsStore();
  /// INI files below a folder of the caller's ("user" and "system" beneath it), so tests never
  /// touch the real settings.
  explicit SettingsStore(const QString& folder);
  ~SettingsStore();

  /// A value of the user's store; a missing value, or one that is not text or a number, is empty.
  QString ReadUser(const QString& name) const;
  void WriteUser(const QString& name, const QString& value);
  /// The same for the machine's store. A write the user may not make goes to the user's store
  /// instead, and a value missing from the machine's store is read from the user's.
  QString ReadMachine(const QString& name) const;
  void WriteMachine(const QString& name, const QString& value);

 private:
  std::unique_ptr<QSettings> m_user;
  std::unique_ptr<QSettings> m_machine;
};

}  // namespace orvane::client
