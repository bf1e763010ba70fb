#include "core/quiz/AnswerJournal.h"

#include "core/util/Sha256.h"
#include "core/util/TextUtil.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFilePrefix = "orvane-journal-";
constexpr std::string_view kFileSuffix = ".journal";
constexpr std::string_view kTempSuffix = ".tmp";
// Marks a hashed name; never a hexadecimal digit, so a hashed name is never a hex one.
constexpr char kHashedMark = 'h';
// Hex names are kept well below the 255 bytes most file systems allow.
constexpr std::size_t kMaxFileNameLength = 200;
constexpr std::string_view kHeaderMarker = "{ORVANE-ANSWER-JOURNAL}";
constexpr std::string_view kHeaderVersion = "1";
constexpr std::string_view kLineEnd = "\r\n";

constexpr fs::perms kOwnerOnlyFolder = fs::perms::owner_all;
constexpr fs::perms kOwnerOnlyFile = fs::perms::owner_read | fs::perms::owner_write;

// As the server's store compares user names (SQLite's NOCASE): ASCII letters only.
std::string FoldUserName(std::string_view name) {
  std::string folded(name);
  for (char& character : folded) {
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  }
  return folded;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char character : bytes) {
    const auto code = static_cast<unsigned char>(character);
    hex += kDigits[code >> 4];
    hex += kDigits[code & 0xF];
  }
  return hex;
}

int HexDigit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>((high << 4) | low);
  }
  return bytes;
}

// "{ORVANE-ANSWER-JOURNAL}|1|<hex of the folded user name>|<hex of the test id>".
std::string HeaderLine(std::string_view foldedUser, std::string_view testId) {
  std::string header(kHeaderMarker);
  header += '|';
  header += kHeaderVersion;
  header += '|' + ToHex(foldedUser) + '|' + ToHex(testId);
  return header;
}

struct JournalOwner {
  std::string foldedUser;
  std::string testId;
};

std::optional<JournalOwner> ReadHeaderLine(std::string_view line) {
  const std::vector<std::string> fields = Split(line, "|");
  if (fields.size() != 4 || fields[0] != kHeaderMarker || fields[1] != kHeaderVersion) {
    return std::nullopt;
  }
  std::optional<std::string> user = FromHex(fields[2]);
  std::optional<std::string> test = FromHex(fields[3]);
  if (!user || !test) return std::nullopt;
  return JournalOwner{std::move(*user), std::move(*test)};
}

std::string FileNameFor(std::string_view foldedUser, std::string_view testId) {
  std::string name(kFilePrefix);
  name += ToHex(foldedUser) + '-' + ToHex(testId);
  name += kFileSuffix;
  if (name.size() <= kMaxFileNameLength) return name;
  std::string hashed(kFilePrefix);
  hashed += kHashedMark;
  hashed += Sha256Hex(HeaderLine(foldedUser, testId));
  hashed += kFileSuffix;
  return hashed;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A journal's name, or the name of a temporary file a journal was being written to.
bool HasJournalName(std::string_view name) {
  if (!name.starts_with(kFilePrefix)) return false;
  if (EndsWith(name, kFileSuffix)) return true;
  return EndsWith(name, kTempSuffix) &&
         name.find(std::string(kFileSuffix) + ".") != std::string_view::npos;
}

// The whole file when it is a regular, non-empty file of at most kMaxJournalBytes.
std::optional<std::string> ReadCapped(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size == 0 || size > kMaxJournalBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than measured tells a file replaced by a larger one since; that read fails.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  const std::streamsize read = in.gcount();
  if (read <= 0 || static_cast<std::uintmax_t>(read) > size) return std::nullopt;
  text.resize(static_cast<std::size_t>(read));
  return text;
}

// The header line and the session text after it.
std::optional<std::pair<std::string_view, std::string_view>> SplitHeader(std::string_view text) {
  const std::size_t end = text.find(kLineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, end), text.substr(end + kLineEnd.size())};
}

bool MakeOwnerOnlyFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return false;
  fs::permissions(folder, kOwnerOnlyFolder, fs::perm_options::replace, error);
  return !error;
}

// Unique among the writers of one folder: this process's count and the clock.
std::string TemporarySuffix() {
  static std::atomic<unsigned long long> counter{0};
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return "." + std::to_string(ticks) + "-" + std::to_string(counter.fetch_add(1)) +
         std::string(kTempSuffix);
}

bool WriteReplacing(const fs::path& folder, const fs::path& file, std::string_view content) {
  if (!MakeOwnerOnlyFolder(folder)) return false;
  const fs::path temporary = folder / (file.filename().string() + TemporarySuffix());
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Owner-only before a byte of the answers is in it.
    fs::permissions(temporary, kOwnerOnlyFile, fs::perm_options::replace, error);
    if (!error) {
      out.write(content.data(), static_cast<std::streamsize>(content.size()));
      out.flush();
    }
    if (error || !out) {
      out.close();
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace

AnswerJournal::AnswerJournal(fs::path folder, std::string_view userName, std::string_view testId)
    : m_folder(std::move(folder)) {
  const std::string user = FoldUserName(userName);
  m_file = m_folder / FileNameFor(user, testId);
  m_header = HeaderLine(user, testId);
}

bool AnswerJournal::Record(const QuestionProgress& progress) {
  m_session.RecordProgress(progress);
  return Write();
}

bool AnswerJournal::SetVariable(std::string_view name, std::string_view value) {
  m_session.SetVariable(name, value);
  return Write();
}

bool AnswerJournal::SetOrder(std::string_view order) {
  m_session.SetOrder(order);
  return Write();
}

bool AnswerJournal::Replace(const SessionData& session) {
  m_session = SessionRecording(session);
  return Write();
}

bool AnswerJournal::Write() {
  try {
    std::string content = m_header;
    content += kLineEnd;
    content += m_session.Data().Build();
    return WriteReplacing(m_folder, m_file, content);
  } catch (const std::exception&) {
    // Out of memory or a file system refusing in an unforeseen way: the journal is a safety net
    // only, and the test goes on without it.
    return false;
  }
}

std::optional<SessionData> AnswerJournal::Load() const {
  try {
    const std::optional<std::string> text = ReadCapped(m_file);
    if (!text) return std::nullopt;
    const auto parts = SplitHeader(*text);
    if (!parts || parts->first != m_header) return std::nullopt;
    return SessionData::Parse(parts->second);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool AnswerJournal::Remove() {
  m_session = SessionRecording{};
  std::error_code error;
  fs::remove(m_file, error);
  return !error && !fs::exists(fs::symlink_status(m_file, error));
}

std::size_t RemoveJournalsOfOtherUsers(const fs::path& folder, std::string_view userName) {
  std::size_t removed = 0;
  try {
    const std::string user = FoldUserName(userName);
    std::vector<fs::path> others;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const fs::path& path = entry->path();
      if (!HasJournalName(path.filename().string())) continue;
      const std::optional<std::string> text = ReadCapped(path);
      if (!text) continue;
      const auto parts = SplitHeader(*text);
      if (!parts) continue;
      const std::optional<JournalOwner> owner = ReadHeaderLine(parts->first);
      if (owner && owner->foldedUser != user) others.push_back(path);
    }
    for (const fs::path& path : others) {
      if (fs::remove(path, error)) ++removed;
    }
  } catch (const std::exception&) {
    // What could be removed is gone; the rest waits for the next sign-in.
  }
  return removed;
}

}  // namespace orvane
