#pragma once

#include <string>
#include <vector>

class QWidget;

namespace orvane::support {

/// The faults of a shown window on a 1024x768 screen (LayoutFaults) and for a screen reader
/// (AccessFaults), one text per fault, so a test can compare them with an empty list and see
/// every fault when it fails.
std::vector<std::string> WindowFaults(const QWidget& window);

}  // namespace orvane::support
