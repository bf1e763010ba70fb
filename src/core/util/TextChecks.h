#pragma once

#include <string_view>

// The one rule of a control character and of a plain file name, for the client and the server
// alike: the client will not ask for a picture whose name is not plain, and the server will not
// store or serve one, so the two never disagree about a name.

namespace orvane {

/// A control character: the C0 controls (below 0x20) and DEL (0x7F). Characters from 0x80 up
/// are letters and signs of the workstation's code page, not controls.
bool IsControlCharacter(char character);

/// Whether a name is a plain file name, one file of its own in a folder: not empty, not "." or
/// "..", and without a folder part ("/" or "\"), a drive (":") or control characters.
bool IsPlainFileName(std::string_view name);

}  // namespace orvane
