#include "server/app/TestImporter.h"

#include <vector>

#include "core/authoring/DocumentEncoding.h"
#include "core/authoring/TestDocumentCheck.h"
#include "core/quiz/DocumentMarkers.h"
#include "core/util/TextChecks.h"
#include "core/util/TextUtil.h"
#include "server/service/accounts/AccountRules.h"

namespace orvane::server {
namespace {

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string CheckTestName(std::string_view name) {
  if (name.size() > 200) return "The test name is longer than 200 characters";
  for (char character : name) {
    // Test names have always been imported with a DEL in them, so it is let through here.
    if (IsControlCharacter(character) && character != '\x7F')
      return "The test name holds a control character";
  }
  return {};
}

}  // namespace

PreparedTest TestImporter::Prepare(std::string_view text, std::string_view requestedId,
                                   std::string_view fallbackId) {
  PreparedTest prepared;
  if (text.size() > kMaxDocumentSize) {
    prepared.error = "The document is larger than 32 MiB";
    return prepared;
  }
  // The transport reads any line holding these words as the start of a new frame, so such a
  // document could never reach a client intact.
  for (std::string_view marker : {"BEGIN HEADERS", "BEGIN PACKET"}) {
    if (text.find(marker) != std::string_view::npos) {
      prepared.error = "The document contains the text '" + std::string(marker) +
                       "', which the connection cannot carry";
      return prepared;
    }
  }

  if (text.find('\0') != std::string_view::npos) {
    prepared.error = "The file holds binary data (a NUL byte); it is not a test document";
    return prepared;
  }
  ConvertedDocument converted = ConvertToWindows1252(text);
  if (converted.refusal) {
    prepared.error =
        "line " + std::to_string(converted.refusal->line) + ": " + converted.refusal->message;
    return prepared;
  }
  // Line numbers are those of the file: the conversion keeps every line where it was. Pictures
  // are left out, since they may be imported after the test.
  prepared.problems = CheckTestDocument(converted.text);

  std::string document = WithCrLf(converted.text);
  std::string headerName;
  std::string documentId;
  bool hasIdLine = false;
  bool hasHeader = false;
  for (const std::string& line : Split(document, "\r\n")) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = Split(line, "|");
    if (fields[0] == kHeaderMarker && fields.size() > 1) {
      headerName = fields[1];
      hasHeader = true;
    } else if (fields[0] == kTestIdMarker && fields.size() > 1) {
      documentId = fields[1];
      hasIdLine = true;
    }
  }

  const std::string id(!requestedId.empty() ? requestedId
                       : hasIdLine          ? std::string_view(documentId)
                                            : fallbackId);
  if (std::string reason = CheckTestId(id); !reason.empty()) {
    prepared.error = reason;
    return prepared;
  }
  if (hasIdLine && documentId != id) {
    prepared.error = "The document names the test '" + documentId + "', not '" + id + "'";
    return prepared;
  }
  if (!hasIdLine) {
    if (!document.empty() && !document.ends_with("\r\n")) document += "\r\n";
    document += "{TESTID}|" + id + "\r\n";
  }

  const std::string name = hasHeader && !headerName.empty() ? headerName : id;
  if (std::string reason = CheckTestName(name); !reason.empty()) {
    prepared.error = reason;
    return prepared;
  }
  prepared.test = TestRecord{id, name, std::move(document)};
  return prepared;
}

}  // namespace orvane::server
