/*
 * Reads the parameter of an image transfer: a name, then its expected length after the last space.
 * It also builds the error and progress texts shown while images download.
 */
#include "core/quiz/PictureTransfer.h"

#include <algorithm>
#include <charconv>

namespace orvane {
namespace {

std::optional<std::uint64_t> ReadLength(std::string_view text) {
  // Digits only: a sign, blanks or a fraction make the length unreadable rather than guessed.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char character) {
        return character >= '0' && character <= '9';
      })) {
    return std::nullopt;
  }
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // std::from_chars also fails with result_out_of_range on digits beyond 64 bits, and that length
  // becomes unreadable too.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return length;
}

std::string ImageErrorText(std::string_view name, std::string_view what) {
  return "Error getting image '" + std::string(name) + "': " + std::string(what) +
         " length doesn't match";
}

}  // namespace

ImageDataParameter ReadImageDataParameter(std::string_view parameter) {
  // Splitting at the last space keeps spaces inside the name: "my pic.png 2048" gives the name "my
  // pic.png" and the length 2048.
  const std::size_t space = parameter.rfind(' ');
  // With no space, the whole parameter is the name and there is no length.
  if (space == std::string_view::npos) return {std::string(parameter), std::nullopt};
  return {std::string(parameter.substr(0, space)), ReadLength(parameter.substr(space + 1))};
}

std::string StringLengthMismatchText(std::string_view name) {
  return ImageErrorText(name, "String");
}

std::string FileLengthMismatchText(std::string_view name) {
  return ImageErrorText(name, "File");
}

std::string ImageRequestErrorText(std::string_view reason) {
  return "Error with image get request: " + std::string(reason);
}

std::string DownloadProgressText(int percent) {
  // For example, 45 gives kDownloadingImageText followed by " (45%)".
  return std::string(kDownloadingImageText) + " (" + std::to_string(percent) + "%)";
}

}  // namespace orvane
