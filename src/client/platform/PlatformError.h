#pragma once

#include <QString>

namespace orvane::client {

/// A failure the platform reported: its number and its description, as an error box shows them.
struct PlatformError {
  int number = 0;
  QString description;
};

}  // namespace orvane::client
