/*
 * Gathers a window's layout faults at 1024x768 and its screen-reader faults into one list of
 * standard strings.
 */
#include "support/client/WindowFaults.h"

#include <QSize>

#include "support/client/AccessCheck.h"
#include "support/client/LayoutCheck.h"

namespace orvane::support {

std::vector<std::string> WindowFaults(const QWidget& window) {
  std::vector<std::string> faults;
  // Layout faults come first, then access faults.
  for (const QString& fault : LayoutFaults(window, QSize(1024, 768)))
    faults.push_back(fault.toStdString());
  for (const QString& fault : AccessFaults(window)) faults.push_back(fault.toStdString());
  return faults;
}

}  // namespace orvane::support
