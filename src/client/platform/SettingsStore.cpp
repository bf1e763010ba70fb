#include "client/platform/SettingsStore.h"

#include <QSettings>
#include <QVariant>

namespace orvane::client {
namespace {

#ifdef Q_OS_WIN
constexpr QSettings::Format kFormat = QSettings::NativeFormat;
#else
constexpr QSettings::Format kFormat = QSettings::IniFormat;
#endif

std::unique_ptr<QSettings> StoreIn(const QString& folder, const QString& scope) {
  return std::make_unique<QSettings>(folder + "/" + scope + "/" +
                                         QString::fromUtf8(SettingsStore::kOrganization) + "/" +
                                         QString::fromUtf8(SettingsStore::kApplication) + ".ini",
                                     QSettings::IniFormat);
}

QString Read(const QSettings& settings, const QString& name) {
  const QVariant value = settings.value(name);
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return value.toString();
    default:
      return {};
  }
}

/// Writes at once, so a program that ends abruptly keeps what it stored; false when the store
/// could not be written (a machine store the user may not write).
bool Write(QSettings& settings, const QString& name, const QString& value) {
  if (!settings.isWritable()) return false;
  settings.setValue(name, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

SettingsStore::SettingsStore()
    : m_user(std::make_unique<QSettings>(kFormat, QSettings::UserScope,
                                         QString::fromUtf8(kOrganization),
                                         QString::fromUtf8(kApplication))),
      m_machine(std::make_unique<QSettings>(kFormat, QSettings::SystemScope,
                                            QString::fromUtf8(kOrganization),
                                            QString::fromUtf8(kApplication))) {}

SettingsStore::SettingsStore(const QString& folder)
    : m_user(StoreIn(folder, "user")), m_machine(StoreIn(folder, "system")) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::ReadUser(const QString& name) const {
  return Read(*m_user, name);
}

void SettingsStore::WriteUser(const QString& name, const QString& value) {
  Write(*m_user, name, value);
}

QString SettingsStore::ReadMachine(const QString& name) const {
  const QString value = Read(*m_machine, name);
  return value.isEmpty() ? Read(*m_user, name) : value;
}

void SettingsStore::WriteMachine(const QString& name, const QString& value) {
  // Off Windows the machine store belongs to root; what a student typed is then remembered for
  // him alone instead of not at all.
  if (!Write(*m_machine, name, value)) Write(*m_user, name, value);
}

}  // namespace orvane::client
