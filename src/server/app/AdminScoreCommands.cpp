// The gradebook commands of AdminCommands: lists, the CSV export and removing an entry.
#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

#include "core/quiz/Scores.h"
#include "core/util/Cp1252.h"
#include "core/util/CsvText.h"
#include "core/util/TextFileEncoding.h"
#include "server/app/AdminCommands.h"
#include "server/app/FileOutput.h"

namespace orvane::server {
namespace {

// Every entry, however many.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

GradebookFilter Everything() {
  GradebookFilter filter;
  filter.limit = kNoLimit;
  return filter;
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The export's columns for a score: earned, possible, percent and grade for a weighted
// "earned/possible" score; a custom score's text as earned and nothing else.
std::vector<std::string> ScoreColumns(const std::string& score) {
  const std::size_t slash = score.find('/');
  if (slash != std::string::npos) {
    const auto earned = WholeNumber(std::string_view(score).substr(0, slash));
    const auto possible = WholeNumber(std::string_view(score).substr(slash + 1));
    if (earned && possible) {
      Scores tally;
      tally.SetWeightCorrect(*earned);
      tally.SetWeightTotal(*possible);
      const auto percent = tally.WeightPercent();
      return {std::to_string(*earned), std::to_string(*possible),
              percent ? std::to_string(*percent) : "", tally.Grade().value_or("")};
    }
  }
  return {Cp1252ToUtf8(score), "", "", ""};
}

}  // namespace

int AdminCommands::PrintScores(const std::vector<GradebookEntry>& entries) {
  for (const GradebookEntry& entry : entries) {
    const ScoreRecord& score = entry.score;
    m_out << entry.id << "\t" << entry.submittedAt << "\t" << Cp1252ToUtf8(score.userName) << "\t"
          << score.testId << "\t" << Cp1252ToUtf8(score.testName) << "\t"
          << Cp1252ToUtf8(score.Recorded()) << "\t" << score.kind;
    if (score.Differs()) m_out << "\tthe client sent " << Cp1252ToUtf8(score.score);
    m_out << "\n";
  }
  return 0;
}

int AdminCommands::ListScores(const std::string& givenName, bool numbered) {
  const auto userName = Wire(givenName, "The user name");
  if (!userName) return 1;
  GradebookFilter filter = Everything();
  filter.userName = *userName;
  const auto entries = m_store.SearchScores(filter);
  // A removed user's entries stay in the gradebook and can still be listed.
  if (entries.empty() && !m_store.FindUser(*userName)) return Fail("There is no user " + givenName);
  if (numbered) return PrintScores(entries);
  for (const GradebookEntry& entry : entries) {
    const ScoreRecord& score = entry.score;
    m_out << score.testId << "\t" << Cp1252ToUtf8(score.testName) << "\t"
          << Cp1252ToUtf8(score.Recorded()) << "\t" << score.kind << "\n";
  }
  return 0;
}

int AdminCommands::ListScoresOfTest(const std::string& testId) {
  auto entries = m_store.SearchScores(Everything());
  std::erase_if(entries, [&](const GradebookEntry& entry) { return entry.score.testId != testId; });
  if (entries.empty() && !HasTest(testId)) return Fail("There is no test " + testId);
  return PrintScores(entries);
}

int AdminCommands::ListScoresOfGroup(const std::string& givenGroup) {
  const auto group = Wire(givenGroup, "The group name");
  if (!group) return 1;
  const auto found = m_store.FindGroup(*group);
  if (!found) return Fail("There is no group " + givenGroup);
  std::vector<GradebookEntry> entries;
  for (const UserRecord& user : m_store.Users()) {
    if (m_store.FindGroup(user.group)->name != found->name) continue;
    GradebookFilter filter = Everything();
    filter.userName = user.name;
    for (GradebookEntry& entry : m_store.SearchScores(filter)) entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const GradebookEntry& a, const GradebookEntry& b) { return a.id < b.id; });
  return PrintScores(entries);
}

int AdminCommands::ExportScores(const std::string& csvPath) {
  std::map<std::string, std::string> aliases;
  for (const UserRecord& user : m_store.Users()) aliases[user.name] = user.alias;

  // UTF-8 with a byte-order mark, which is how a spreadsheet knows the file is UTF-8; every
  // number is a column of its own, since a spreadsheet reads "9/15" as the 15th of September.
  // The first score is the grade of record, the server's count; the client's claim follows.
  std::string csv(kUtf8ByteOrderMark);
  csv += CsvLine({"user", "alias", "test", "earned", "possible", "percent", "grade", "time", "kind",
                  "client earned", "client possible", "differs"});
  const auto entries = m_store.SearchScores(Everything());
  for (const GradebookEntry& entry : entries) {
    const ScoreRecord& score = entry.score;
    std::vector<std::string> fields{Cp1252ToUtf8(score.userName),
                                    Cp1252ToUtf8(aliases[score.userName]), score.testId};
    for (std::string& column : ScoreColumns(score.Recorded())) fields.push_back(std::move(column));
    fields.push_back(entry.submittedAt);
    fields.push_back(score.kind);
    std::vector<std::string> claimed = ScoreColumns(score.score);
    fields.push_back(score.score.empty() ? "" : claimed[0]);
    fields.push_back(score.score.empty() ? "" : claimed[1]);
    fields.push_back(score.Differs() ? "yes" : "");
    csv += CsvLine(fields);
  }
  // Scores are personal data: the file is the operator's alone, like the password file.
  if (std::string error = WriteNewPrivateFile(csvPath, csv); !error.empty()) return Fail(error);
  m_out << "Wrote " << entries.size() << " scores to " << csvPath << "\n";
  return 0;
}

int AdminCommands::RemoveScore(const std::string& id) {
  const auto number = WholeNumber(id);
  if (!number || m_store.RemoveScore(*number) != StoreStatus::Ok)
    return Fail("There is no score " + id + " (see the first column of score list)");
  m_out << "Removed score " << id << "\n";
  return 0;
}

}  // namespace orvane::server
