/*
 * Reads a "{HEADER}" line into TestSettings. PhraseHeader resets the header-controlled settings,
 * then reads each field by position through HeaderFields. Each of its readers leaves a setting
 * untouched when the field is absent or does not convert.
 */
#include "core/quiz/TestSettings.h"

#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <optional>
#include <vector>

namespace orvane {

namespace {

// Each reader leaves the setting alone when the field is missing or cannot be converted.
class HeaderFields {
 public:
  explicit HeaderFields(std::string_view line) : m_fields(Split(line, "|")) {}

  void Text(std::size_t position, std::string& setting) const {
    if (position < m_fields.size()) setting = m_fields[position];
  }

  template <typename Integer>
  void Number(std::size_t position, Integer& setting) const {
    if (position >= m_fields.size()) return;
    // ReadRounded gives none for text that is no number or does not fit Integer, and the setting
    // then keeps its value.
    if (const std::optional<Integer> value = ReadRounded<Integer>(m_fields[position])) {
      setting = *value;
    }
  }

  void Truth(std::size_t position, bool& setting) const {
    if (position >= m_fields.size()) return;
    if (const std::optional<bool> value = ReadTruth(m_fields[position])) setting = *value;
  }

 private:
  std::vector<std::string> m_fields;
};

}  // namespace

// caption and tMode are not reset, so a later header line lacking those fields keeps the earlier
// header's values.
void PhraseHeader(TestSettings& settings, std::string_view headers) {
  settings.TimeLimit = 0;
  settings.AllowPrevious = true;
  settings.DisplayCorrectAnswer = false;
  settings.MustAnswer = 0;
  settings.AllowOnceOnly = false;
  settings.AllowSessions = true;
  settings.ShowReport = false;
  settings.RandomizeQuestions = false;

  // Position 0 is the marker, so "{HEADER}|Quiz|0|90" sets caption "Quiz", tMode 0 and TimeLimit
  // 90. Every later setting then stays at its reset default.
  const HeaderFields fields(headers);
  fields.Text(1, settings.caption);
  fields.Number(2, settings.tMode);
  fields.Number(3, settings.TimeLimit);
  fields.Truth(4, settings.AllowPrevious);
  fields.Truth(5, settings.DisplayCorrectAnswer);
  fields.Number(6, settings.MustAnswer);
  fields.Truth(7, settings.AllowOnceOnly);
  // Position 8 is not read.
  fields.Truth(9, settings.AllowSessions);
  fields.Truth(10, settings.ShowReport);
  fields.Truth(11, settings.RandomizeQuestions);
}

}  // namespace orvane
