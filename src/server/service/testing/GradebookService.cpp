/*
 * Turns a gradebook query into one search of the store and a reply. The query in the request
 * parameter is read first, then its dates are turned into the store's day form, and the user
 * searched is narrowed to the caller unless he is staff. Only then is the search run on the reads
 * queue through StoreThen. Its callback turns each entry into a GradebookRecord and sends the
 * results.
 */
#include "server/service/testing/GradebookService.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/gradebook/GradebookQuery.h"
#include "core/gradebook/GradebookRecord.h"
#include "core/quiz/ScoreSummary.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

// The store's form of a day: "YYYY-MM-DD".
std::string StoreDate(CalendarDate date) {
  // 16 bytes leave room for the 10 characters plus the terminator; snprintf never writes past the
  // buffer. For example, year 5, month 3, day 7 gives "0005-03-07".
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// An empty date is no bound; none when the text is not a date.
std::optional<std::string> ReadBound(const std::string& text) {
  // An engaged but empty string, not nullopt: Search treats only nullopt as an unreadable date.
  if (text.empty()) return std::string();
  const std::optional<CalendarDate> date = ReadSearchDate(text);
  if (!date) return std::nullopt;
  return StoreDate(*date);
}

// Earned and possible start blank and are filled only for a weighted score; otherwise the raw
// score goes into customScore.
GradebookRecord RecordOf(const GradebookEntry& entry) {
  GradebookRecord record{std::to_string(entry.id),
                         entry.submittedAt,
                         entry.score.userName,
                         entry.score.testName,
                         "",
                         "",
                         kStandardScoreMark};
  // Only an entry of the test-score command is parsed, and from Recorded() rather than the
  // client's text. A custom score, or a test score that does not parse, falls to the customScore
  // branch.
  const auto weighted = entry.score.kind == kTestScoreCommand
                            ? ParseTestScoreData(entry.score.Recorded())
                            : std::nullopt;
  if (weighted) {
    record.earned = std::to_string(weighted->weightCorrect);
    record.possible = std::to_string(weighted->weightTotal);
  } else {
    record.customScore = entry.score.score;
  }
  return record;
}

}  // namespace

void GradebookService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kGradebookSearchCommand, Access::SignedIn,
                 [this](Request& request) { Search(request); });
}

void GradebookService::Search(Request& request) {
  const std::optional<GradebookQuery> query = ReadGradebookQuery(request.Message().RequestParam);
  if (!query) {
    request.Reply(kOtherErrorCommand, "",
                  "The search could not be read: it needs a start date, an end date, a user and "
                  "a test, each followed by '|'.");
    return;
  }
  // Both bounds are checked before any store work, so one bad date refuses the whole search.
  const std::optional<std::string> from = ReadBound(query->startDate);
  const std::optional<std::string> to = ReadBound(query->endDate);
  if (!from || !to) {
    request.Reply(kOtherErrorCommand, "",
                  "The search's dates could not be read; write them as month/day/year.");
    return;
  }
  const SessionState& session = request.Session();
  // Without the administration permission the search is of his own entries only.
  const std::string userName = session.IsStaff() ? query->userName : session.userName;
  // The same limit goes into the filter and into the callback, which uses it to tell whether the
  // result was cut.
  const std::size_t limit = m_context.config.maxGradebookResults;
  StoreThen(
      m_context.reads, request,
      [filter = GradebookFilter{*from, *to, userName, query->test, limit}](Store& store) {
        return store.SearchScores(filter);
      },
      [userName, test = query->test, limit](Request& searched,
                                            const std::vector<GradebookEntry>& entries) {
        // The searcher is the signed-in name, which differs from userName when staff search for
        // someone else.
        const std::string& searcher = searched.Session().userName;
        // A result that fills the limit exactly is logged as cut.
        if (entries.size() == limit) {
          Log::Warn("{}: {}'s gradebook search is cut to the latest {} entries",
                    searched.PeerText(), searcher, limit);
        }
        std::vector<GradebookRecord> records;
        records.reserve(entries.size());
        for (const GradebookEntry& entry : entries) records.push_back(RecordOf(entry));
        Log::Info("{}: {} searched the gradebook for user '{}', test '{}': {} entries",
                  searched.PeerText(), searcher, LogText(userName), LogText(test), records.size());
        searched.Reply(kGradebookResultsCommand, "", WriteGradebookResults(records));
      });
}

}  // namespace orvane::server
