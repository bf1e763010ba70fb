#pragma once

#include <string_view>

#include "core/bankimport/BankContent.h"

namespace orvane {

/// Reads a Moodle XML export ("<quiz>" of "<question type=...>"): multiple choice with one or
/// several right answers, true/false, short answer, numerical with a tolerance, essay,
/// description and matching, with their grades, pictures (embedded "file" elements and the old
/// "image_base64") and categories (the first names the test). Every other question type, and a
/// question without one, is reported as not converted.
class MoodleXmlReader {
 public:
  static BankContent Read(std::string_view xml);
};

}  // namespace orvane
