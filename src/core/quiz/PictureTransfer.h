#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// The parameter of "Image->Data": the picture's name and the length its data must have.
struct ImageDataParameter {
  std::string name;
  /// Empty when the length is missing or not a whole non-negative number.
  std::optional<std::uint64_t> length;
};

/// Reads "name length". The name is everything before the last space, so names with spaces keep
/// them; a parameter without a space is all name and has no length.
ImageDataParameter ReadImageDataParameter(std::string_view parameter);

/// "Error getting image 'name': String length doesn't match"
std::string StringLengthMismatchText(std::string_view name);
/// "Error getting image 'name': File length doesn't match"
std::string FileLengthMismatchText(std::string_view name);
/// "Error with image get request: " and the server's reason.
std::string ImageRequestErrorText(std::string_view reason);

/// The download panel's text as the request goes out.
inline constexpr std::string_view kDownloadingImageText = "Downloading Image...";
/// The download panel's text while the picture arrives: "Downloading Image... (42%)".
std::string DownloadProgressText(int percent);

}  // namespace orvane
