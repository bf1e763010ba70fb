#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

/// The size of the buffer the session's user and computer names are read into, NUL included.
inline constexpr std::size_t kSessionNameBufferSize = 25;

/// A user or computer name as the 25-character buffer holds it: cut at the first NUL character
/// and at most 24 characters, so a longer name is not returned in full.
std::string SessionNameFromBuffer(std::string_view raw);

}  // namespace orvane
