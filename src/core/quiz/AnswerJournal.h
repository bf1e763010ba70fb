#pragma once

#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"
#include "core/quiz/SessionRecording.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// The most bytes a journal file may hold. A larger file is never read: it loads as none (and
/// RemoveJournalsOfOtherUsers leaves it alone), so a stray or hostile file cannot make the
/// client read gigabytes.
inline constexpr std::uintmax_t kMaxJournalBytes = 4 * 1024 * 1024;

/// The local answer journal of one user and one test: a mirror, kept on the workstation, of what
/// the test window reported to the server ("Question#" progress, "Session->VariableChange",
/// "QuestionOrder"), so the answers given since the last "Session->Save" survive a lost
/// connection. Its content is the server's own session text (SessionData::Build), after one
/// header line naming the user and the test; each change rewrites the whole file at once.
///
/// The file lies directly in `folder` (meant to be a folder of its own, such as the user's data
/// folder's "journals"), named from the user and test so that no name can leave the folder or
/// share a file with another pair: "orvane-journal-<hex user>-<hex test>.journal", or, when that
/// would be too long for a file name, "orvane-journal-h<SHA-256 of the header>.journal"; the
/// header is checked on every read. User names are compared as the server compares them, ASCII
/// letter case aside; test ids exactly. The folder is made owner-only (0700) and the file
/// owner-only (0600); a change is written to a temporary file in the same folder and renamed over
/// the journal, so a crash leaves the old journal or the new one, never half of one.
///
/// The journal starts empty in memory and does not read its file: Load what an earlier run left
/// before the first change of this run, since the first change replaces the file. Nothing here
/// throws; the writing calls return whether the file was written.
class AnswerJournal {
 public:
  AnswerJournal(std::filesystem::path folder, std::string_view userName, std::string_view testId);

  /// The journal's file (which may not exist).
  const std::filesystem::path& File() const { return m_file; }
  /// What this run has recorded so far.
  const SessionData& Session() const { return m_session.Data(); }

  /// Records a "Question#" report as the server does (SessionData::RecordProgress) and writes.
  bool Record(const QuestionProgress& progress);
  /// Records a "Session->VariableChange" (SessionData::SetVariable) and writes.
  bool SetVariable(std::string_view name, std::string_view value);
  /// Records a "QuestionOrder" report and writes.
  bool SetOrder(std::string_view order);
  /// Replaces the whole content (for example with what was restored) and writes.
  bool Replace(const SessionData& session);

  /// The session the file holds; none when the file is missing, empty, larger than
  /// kMaxJournalBytes, not a regular file, unreadable, or not this user's and test's journal.
  std::optional<SessionData> Load() const;
  /// Deletes the file and forgets what was recorded; true when no file is left.
  bool Remove();

 private:
  bool Write();

  std::filesystem::path m_folder;
  std::filesystem::path m_file;
  std::string m_header;
  SessionRecording m_session;
};

/// Deletes every journal in `folder` that belongs to a user other than `userName` (letter case
/// aside), together with the temporary files such journals left. A file counts as a journal only
/// when its name is a journal's and its header line is a journal header; anything else in the
/// folder, unreadable or oversized files included, is left alone. Returns how many files went.
std::size_t RemoveJournalsOfOtherUsers(const std::filesystem::path& folder,
                                       std::string_view userName);

}  // namespace orvane
