/*
 * Writes a whole text into a new owner-only file in one go through PrivateFileWriter: create,
 * append, close, and unlink the path when appending or closing failed.
 */
#include "server/app/FileOutput.h"

#include <unistd.h>

#include "server/app/PrivateFileWriter.h"

namespace orvane::server {

std::string WriteNewPrivateFile(const std::string& path, std::string_view contents) {
  PrivateFileWriter file;
  if (std::string error = file.Create(path); !error.empty()) return error;
  std::string error = file.Append(contents);
  // Close always runs, but its error is kept only when appending succeeded, so the first failure
  // is the one reported.
  if (std::string closing = file.Close(); error.empty()) error = closing;
  if (!error.empty()) unlink(path.c_str());
  return error;
}

}  // namespace orvane::server
