#pragma once

#include <QString>
#include <optional>
#include <string>

#include "client/platform/PlatformError.h"

namespace orvane::client {

/// Replaces the file's content with these bytes. The bytes go to a temporary file beside it that
/// takes the file's place once complete, so a failure leaves the earlier content as it was.
std::optional<PlatformError> ReplaceFileContent(const QString& path, const std::string& bytes);

}  // namespace orvane::client
