/*
 * Reads the login and host names from the system as wire text and shapes them with
 * SessionNameFromBuffer for the sign-in; the login name also gets CapitalizeFirst.
 */
#include "client/platform/OsIdentity.h"

#include <QSysInfo>
#include <QtGlobal>

#include "client/platform/WireText.h"
#include "core/util/SessionName.h"
#include "core/util/TextUtil.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace orvane::client {

std::string OsIdentity::GetNTUserName() const {
  return CapitalizeFirst(SessionNameFromBuffer(LoginName()));
}

std::string OsIdentity::GetNTComputerName() const {
  return SessionNameFromBuffer(HostName());
}

std::string OsIdentity::LoginName() const {
#ifdef Q_OS_UNIX
  // The owner of the process is the session's user even without a terminal or environment.
  if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr) {
    return ToWire(QString::fromLocal8Bit(entry->pw_name));
  }
#endif
  // Without a password entry (or off Unix) the name comes from USERNAME, then USER; empty when
  // neither is set.
  QString name = qEnvironmentVariable("USERNAME");
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  return ToWire(name);
}

std::string OsIdentity::HostName() const {
  return ToWire(QSysInfo::machineHostName());
}

}  // namespace orvane::client
