// Feeds arbitrary bytes to the small readers of the texts client and server hand each other
// outside the test document: sign-in replies, settings, lists, chat, gradebook and feed
// records, answer reports, and the CSV and field-record forms they build on. The first byte
// picks the reader; the rest is its text. None may crash, and where a writer exists, what was
// read writes a text that reads back to the same record: a record passed on by one side and
// read by the other never drifts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/admin/TestProgressRecord.h"
#include "core/admin/UserAccountRecords.h"
#include "core/admin/UserManagerRecord.h"
#include "core/admin/UserSessionRecord.h"
#include "core/chat/HelpDeskRecord.h"
#include "core/chat/MemberListText.h"
#include "core/gradebook/GradebookQuery.h"
#include "core/gradebook/GradebookRecord.h"
#include "core/quiz/AnswerKey.h"
#include "core/quiz/QuestionProgress.h"
#include "core/quiz/ScoreSummary.h"
#include "core/quiz/TestState.h"
#include "core/session/ChatAddress.h"
#include "core/session/CommandLine.h"
#include "core/session/LoginReply.h"
#include "core/session/Permissions.h"
#include "core/session/ServerAddress.h"
#include "core/session/ServerSettings.h"
#include "core/session/TestListText.h"
#include "core/util/Cp1252.h"
#include "core/util/CsvText.h"
#include "core/util/FieldRecord.h"

namespace {

using namespace orvane;

void Require(bool holds) {
  if (!holds) std::abort();
}

/// Reads the text, writes the record and checks that the written text reads and writes back
/// unchanged.
template <typename Read, typename Write>
void RoundTrip(std::string_view text, Read read, Write write) {
  const std::string written = write(read(text));
  Require(write(read(written)) == written);
}

/// The same for a reader that may refuse the text.
template <typename Read, typename Write>
void OptionalRoundTrip(std::string_view text, Read read, Write write) {
  const auto record = read(text);
  if (!record) return;
  const std::string written = write(*record);
  const auto reread = read(written);
  Require(reread.has_value() && write(*reread) == written);
}

/// The part of the text before the first line feed, and the rest after it.
std::array<std::string_view, 2> SplitAtLineFeed(std::string_view text) {
  const std::size_t cut = text.find('\n');
  if (cut == std::string_view::npos) return {text, std::string_view()};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

void Fields(std::string_view text, std::string_view separator) {
  const std::size_t count = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 12;
  const std::vector<std::string> fields = ReadFields(text, separator, count);
  Require(fields.size() == count);
  const std::string written = WriteFields(fields, separator);
  const std::vector<std::string> reread = ReadFields(written, separator, count);
  Require(reread.size() == count && WriteFields(reread, separator) == written);
}

void Csv(std::string_view text) {
  for (const CsvRecord& record : ReadCsv(text).records) {
    // Read as a later line of a file: at the very start a field's leading byte-order mark
    // would be taken for the file's own.
    const CsvTable reread = ReadCsv("\r\n" + CsvLine(record.fields));
    // A line of one empty field is an empty line, which the reader skips.
    if (record.fields.size() == 1 && record.fields[0].empty()) continue;
    Require(reread.records.size() == 1 && reread.records[0].fields == record.fields &&
            !reread.unclosedQuoteLine);
  }
}

const std::vector<std::function<void(std::string_view)>> kReaders = {
    [](std::string_view text) { RoundTrip(text, ReadLoginReply, WriteLoginReply); },
    [](std::string_view text) { RoundTrip(text, ParseServerSettings, WriteServerSettings); },
    [](std::string_view text) {
      // An entry "|" reads as one with no identifier and no name, which writes as nothing.
      std::vector<TestListEntry> entries = ReadTestList(text);
      std::erase(entries, TestListEntry{});
      Require(ReadTestList(WriteTestList(entries)) == entries);
    },
    [](std::string_view text) { RoundTrip(text, SplitChatAddress, WriteChatAddress); },
    [](std::string_view text) {
      for (int perm = -1; perm <= 40; ++perm) HasPermission(text, perm);
      ParseServerAddress(text);
      ReadCommandLine(text);
    },
    [](std::string_view text) { RoundTrip(text, ReadMemberList, WriteMemberList); },
    [](std::string_view text) { RoundTrip(text, ReadHelpDeskRecord, WriteHelpDeskRecord); },
    [](std::string_view text) {
      OptionalRoundTrip(text, ReadGradebookQuery, WriteGradebookQuery);
      ReadSearchDate(text);
    },
    [](std::string_view text) {
      ReadGradebookRecord(text);
      ReadGradebookResults(text);
    },
    [](std::string_view text) { RoundTrip(text, ReadTestProgressRecord, WriteTestProgressRecord); },
    [](std::string_view text) { RoundTrip(text, ReadUserDataRecord, WriteUserDataRecord); },
    [](std::string_view text) {
      OptionalRoundTrip(text, ReadSavedUserRecord, WriteSavedUserRecord);
    },
    [](std::string_view text) {
      OptionalRoundTrip(text, ReadRegistrationRecord, WriteRegistrationRecord);
    },
    [](std::string_view text) { RoundTrip(text, ReadGroupList, WriteGroupList); },
    [](std::string_view text) { RoundTrip(text, ReadUserManagerRecord, WriteUserManagerRecord); },
    [](std::string_view text) { RoundTrip(text, ReadUserSessionRecord, WriteUserSessionRecord); },
    [](std::string_view text) {
      OptionalRoundTrip(text, TestState::Parse,
                        [](const TestState& state) { return state.Param(); });
    },
    [](std::string_view text) {
      const auto [param, data] = SplitAtLineFeed(text);
      const std::optional<QuestionProgress> progress = QuestionProgress::Parse(param, data);
      if (!progress) return;
      const std::optional<QuestionProgress> reread =
          QuestionProgress::Parse(progress->Param(), progress->Data());
      Require(reread.has_value() && reread->Param() == progress->Param() &&
              reread->Data() == progress->Data());
    },
    [](std::string_view text) {
      for (std::int32_t qtype = 0; qtype <= 6; ++qtype) ParseAnswerKey(text, qtype);
      ParseTestScoreData(text);
    },
    [](std::string_view text) { Csv(text); },
    [](std::string_view text) {
      Fields(text, "||");
      Fields(text, "|");
      Fields(text, ",");
    },
    [](std::string_view text) {
      // Every byte of Windows-1252 text survives the way to UTF-8 and back.
      Require(Utf8ToCp1252(Cp1252ToUtf8(text)) == text);
      Utf8ToCp1252(text);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  kReaders[bytes[0] % kReaders.size()](text);
  return 0;
}
