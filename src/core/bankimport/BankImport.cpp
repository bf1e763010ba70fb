/*
 * Works out from a file's bytes which question-bank format it holds, then turns a bank of another
 * format into a written test document. DetectBankFormat tries zip, then XML (telling formats apart
 * by the root element's name), then GIFT, and treats anything else as a test document.
 * ImportQuestionBank picks the matching reader and stops on a parse or reader error. It gives a
 * bank without a title the file's stem, then passes the bank to BankDocumentWriter. The bank's
 * reports move into the result only after writing, because the writer adds its own changes to
 * them.
 */
#include "core/bankimport/BankImport.h"

#include "core/bankimport/GiftReader.h"
#include "core/bankimport/MoodleXmlReader.h"
#include "core/bankimport/QtiReader.h"
#include "core/bankimport/XmlNodes.h"
#include "core/bankimport/ZipPackage.h"

namespace orvane {
namespace {

constexpr std::string_view kManifest = "imsmanifest.xml";

// Whether the text starts, after a byte-order mark and white space, with "<" in UTF-8 or
// UTF-16.
bool LooksLikeXml(std::string_view bytes) {
  // A UTF-8 byte-order mark is skipped so the '<' behind it is seen.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // A UTF-16 byte-order mark is taken as XML without looking further, because the characters after
  // it are two bytes wide.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // Only the first 4096 bytes are scanned. NUL bytes are skipped like white space, so UTF-16
  // without a mark still shows its '<': "<\0?\0" and "\0<\0?" both reach '<'.
  for (char character : bytes.substr(0, 4096)) {
    if (character == '\0' || character == ' ' || character == '\t' || character == '\r' ||
        character == '\n') {
      continue;
    }
    return character == '<';
  }
  // Empty input, or input that is blank for its first 4096 bytes, is not XML.
  return false;
}

// "units/cells.gift" gives "cells".
std::string FileStem(std::string_view path) {
  // Without a '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole path is kept.
  path = path.substr(path.find_last_of('/') + 1);
  // Without a '.', rfind gives npos and the whole name is kept: "README" stays "README".
  return std::string(path.substr(0, path.rfind('.')));
}

BankFormat XmlFormat(std::string_view bytes) {
  pugi::xml_document document;
  // A document that fails to parse still counts as XML of an unknown kind; ImportQuestionBank
  // parses it again to give the reason.
  if (!ParseXml(bytes, document).empty()) return BankFormat::UnknownXml;
  const std::string_view root = LocalName(document.document_element());
  if (root == "quiz") return BankFormat::MoodleXml;
  if (root == "assessmentItem") return BankFormat::QtiItem;
  if (root == "assessmentTest") return BankFormat::QtiTest;
  return BankFormat::UnknownXml;
}

}  // namespace

BankFormat DetectBankFormat(std::string_view bytes) {
  // Anything that is not zip, XML or GIFT falls through to a test document, so a test document
  // needs no sign of its own.
  if (ZipPackage::LooksLikeZip(bytes)) return BankFormat::ContentPackage;
  if (LooksLikeXml(bytes)) return XmlFormat(bytes);
  if (GiftReader::LooksLikeGift(bytes)) return BankFormat::Gift;
  return BankFormat::TestDocument;
}

std::string_view FormatName(BankFormat format) {
  switch (format) {
    case BankFormat::TestDocument:
      return "test document";
    case BankFormat::Gift:
      return "GIFT";
    case BankFormat::MoodleXml:
      return "Moodle XML";
    case BankFormat::QtiItem:
      return "QTI 2.1 item";
    case BankFormat::QtiTest:
      return "QTI 2.1 test";
    case BankFormat::ContentPackage:
      return "QTI content package";
    case BankFormat::UnknownXml:
      return "XML";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

BankImport ImportQuestionBank(std::string bytes, PackageFiles* files, const std::string& path,
                              const std::string& picturePrefix) {
  BankImport result;
  // The format is set first so the caller sees it even when an error is returned.
  result.format = DetectBankFormat(bytes);
  BankContent bank;
  // Declared outside the switch so the package lives until the end of the function, past the
  // reader that uses it.
  std::unique_ptr<ZipPackage> package;
  switch (result.format) {
    case BankFormat::TestDocument:
      result.error = "it is a test document, not another system's file";
      return result;
    case BankFormat::UnknownXml: {
      pugi::xml_document document;
      // The second parse only serves to say why the XML is unreadable.
      if (std::string error = ParseXml(bytes, document); !error.empty()) {
        result.error = "the XML cannot be read: " + error;
        return result;
      }
      result.error =
          "the XML is neither Moodle XML (<quiz>) nor QTI 2.1 (<assessmentItem>, "
          "<assessmentTest>): export the questions in one of those formats";
      return result;
    }
    case BankFormat::Gift:
      bank = GiftReader::Read(bytes);
      break;
    case BankFormat::MoodleXml:
      bank = MoodleXmlReader::Read(bytes);
      break;
    case BankFormat::QtiItem:
      bank = QtiReader::ReadItem(bytes, files, path);
      break;
    case BankFormat::QtiTest:
      bank = QtiReader::ReadTest(bytes, files, path);
      break;
    case BankFormat::ContentPackage: {
      std::string error;
      package = ZipPackage::Open(std::move(bytes), error);
      if (!package) {
        result.error = error;
        return result;
      }
      PackageFile manifest = package->Read(std::string(kManifest));
      if (!manifest.bytes) {
        result.error = "the zip is no content package: " + manifest.error;
        return result;
      }
      // A package supplies its own files, so the `files` and `path` arguments play no part in this
      // branch.
      bank = QtiReader::ReadPackage(*manifest.bytes, *package);
      break;
    }
  }
  // A reader error stops the import before anything is written.
  if (!bank.error.empty()) {
    result.error = bank.error;
    return result;
  }
  // A file without a title of its own (GIFT, a Moodle export without categories) names the
  // test after itself, where the client would show "(Test Name)".
  if (bank.title.find_first_not_of(" \t\r\n") == std::string::npos) bank.title = FileStem(path);
  // Writing comes before the reports are moved, because the writer adds what it changes to the
  // items' reports.
  result.written = BankDocumentWriter::Write(bank, picturePrefix);
  result.reports = std::move(bank.reports);
  // Even with no question converted, the document and reports are still returned, so the caller
  // can show each item's reason.
  if (bank.questions.empty()) {
    result.error = "none of its items could be converted; the lines above say why";
  }
  return result;
}

}  // namespace orvane
