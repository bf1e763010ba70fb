// The gradebook commands of AdminCommands: lists, the CSV export and removing an entry.
#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

#include "core/quiz/Scores.h"
#include "core/util/CsvText.h"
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
  return {score, "", "", ""};
}

}  // namespace

int AdminCommands::PrintScores(const std::vector<GradebookEntry>& entries) {
  for (const GradebookEntry& entry : entries) {
    const ScoreRecord& score = entry.score;
    m_out << entry.id << "\t" << entry.submittedAt << "\t" << score.userName << "\t" << score.testId
          << "\t" << score.testName << "\t" << score.Recorded() << "\t" << score.kind;
    if (score.Differs()) m_out << "\tthe client sent " << score.score;
    m_out << "\n";
  }
  return 0;
}

int AdminCommands::ListScores(const std::string& userName, bool numbered) {
  GradebookFilter filter = Everything();
  filter.userName = userName;
  const auto entries = m_store.SearchScores(filter);
  // A removed user's entries stay in the gradebook and can still be listed.
  if (entries.empty() && !m_store.FindUser(userName)) return Fail("There is no user " + userName);
  if (numbered) return PrintScores(entries);
  for (const GradebookEntry& entry : entries) {
    const ScoreRecord& score = entry.score;
    m_out << score.testId << "\t" << score.testName << "\t" << score.Recorded() << "\t"
          << score.kind << "\n";
  }
  return 0;
}

int AdminCommands::ListScoresOfTest(const std::string& testId) {
  auto entries = m_store.SearchScores(Everything());
  std::erase_if(entries, [&](const GradebookEntry& entry) { return entry.score.testId != testId; });
  if (entries.empty() && !HasTest(testId)) return Fail("There is no test " + testId);
  return PrintScores(entries);
}

int AdminCommands::ListScoresOfGroup(const std::string& group) {
  const auto found = m_store.FindGroup(group);
  if (!found) return Fail("There is no group " + group);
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

  std::string csv = CsvLine({"user", "alias", "test", "earned", "possible", "percent", "grade",
                             "time", "kind", "client sent", "differs"});
  const auto entries = m_store.SearchScores(Everything());
  for (const GradebookEntry& entry : entries) {
    const ScoreRecord& score = entry.score;
    std::vector<std::string> fields{score.userName, aliases[score.userName], score.testId};
    for (std::string& column : ScoreColumns(score.Recorded())) fields.push_back(std::move(column));
    fields.push_back(entry.submittedAt);
    fields.push_back(score.kind);
    fields.push_back(score.score);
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
