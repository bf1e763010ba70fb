/*
 * Turns what another system's reader found into a test document. The output is a header line, then
 * one "|"-separated question record per draft question, joined and ended by CR LF, together with
 * the pictures the questions use. All weights and partial credits are multiplied by one common
 * scale so that points are whole. When no scale up to kMaxScale works, points are instead rounded
 * to hundredths. Text that Windows-1252 cannot hold is moved into HTML with character references
 * or replaced by '?'. Each such change goes into the item's report, and test-wide changes are
 * merged into the reader's whole-test report.
 */
#include "core/bankimport/BankDocumentWriter.h"

#include <algorithm>
#include <set>

#include "core/bankimport/MarkupText.h"
#include "core/util/ScriptEscaping.h"
#include "core/util/TextChecks.h"
#include "core/util/TextUtil.h"
#include "core/util/UnicodeText.h"

namespace orvane {
namespace {

// Past this the whole points grow too large to read as a share; a test then rounds instead.
constexpr std::int64_t kMaxScale = 100;
// Weights above this are cut to it and reported.
constexpr std::int64_t kMaxWeight = 32767;
constexpr std::size_t kMaxIdLength = 32;

// Windows-1252 letters with accents, from U+00C0 to U+00FF, as the plain letters an identifier
// keeps ('-' where there is none).
constexpr std::string_view kFoldedLatin1 =
    "aaaaaaaceeeeiiiidnooooo-ouuuuyts"
    "aaaaaaaceeeeiiiidnooooo-ouuuuyty";

// ASCII letters and digits are lowercased and accented Latin-1 letters are folded through the
// table; every other character becomes '-'. A dash at the start or right after another dash is
// skipped, so "Q 1: Tree" gives "q-1-tree".
std::string IdentifierFrom(std::string_view title) {
  std::string id;
  for (std::size_t position = 0; position < title.size() && id.size() < kMaxIdLength;) {
    const char32_t codePoint = NextCodePoint(title, position);
    char letter = '-';
    if (codePoint < 0x80 && std::isalnum(static_cast<int>(codePoint))) {
      letter = static_cast<char>(std::tolower(static_cast<int>(codePoint)));
    } else if (codePoint >= 0xC0 && codePoint <= 0xFF) {
      letter = kFoldedLatin1[codePoint - 0xC0];
    }
    if (letter == '-' && (id.empty() || id.back() == '-')) continue;
    id += letter;
  }
  // A title cut short ends at a word where one is near.
  if (id.size() >= kMaxIdLength) {
    const std::size_t lastDash = id.rfind('-');
    if (lastDash != std::string::npos && lastDash >= 12) id.resize(lastDash);
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  // The result is empty when the title has no letters or digits; Write then uses "q" and the
  // question's number.
  return id;
}

// The text with each character that Windows-1252 lacks replaced by "?", and each such
// character described once in `report` with the field it is in.
std::string Windows1252Plain(std::string_view text, std::string_view field, ItemReport& report) {
  std::string out;
  std::set<char32_t> described;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const char32_t codePoint = NextCodePoint(text, position);
    if (HasWindows1252Form(codePoint)) {
      // The original UTF-8 bytes of a character that has a Windows-1252 form are copied unchanged.
      out.append(text.substr(start, position - start));
      continue;
    }
    out += '?';
    if (described.insert(codePoint).second) {
      report.Change(std::string(field) + " holds " + DescribeCharacter(codePoint) +
                    ", which Windows-1252 lacks: it reads '?' (an HTML page shows it as " +
                    CharacterReference(codePoint) + ")");
    }
  }
  return out;
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Stops at the first character without a Windows-1252 form; an empty text gives false.
bool LacksWindows1252(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    if (!HasWindows1252Form(NextCodePoint(text, position))) return true;
  }
  return false;
}

// A record's field: one line, escaped, so no text can split the record.
std::string Field(std::string_view text) {
  // A lone '\r' is dropped and each '\n' becomes "\r\n": "a\rb" gives "ab" and "a\nb" gives
  // "a\r\nb", before escaping.
  std::string oneLine;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    oneLine += text[i] == '\n' ? std::string("\r\n") : std::string(1, text[i]);
  }
  return EscapeScriptText(oneLine);
}

bool MayBePage(DraftKind kind) {
  // The client hides the answer box of a typed or essay question shown as an HTML page.
  return kind == DraftKind::SingleChoice || kind == DraftKind::CheckAll || kind == DraftKind::Page;
}

// html is true when text is HTML; it sets the record's HTML mark.
struct Statement {
  std::string text;
  bool html = false;
};

Statement MakeStatement(const DraftQuestion& question, ItemReport& report) {
  const bool rich = question.statementIsHtml && HasRichMarkup(question.statement);
  // A page is always HTML. A statement with rich markup stays HTML only for a kind that may be
  // shown as a page.
  if (question.kind == DraftKind::Page || (rich && MayBePage(question.kind))) {
    const std::string html =
        question.statementIsHtml ? question.statement : PlainTextToHtml(question.statement);
    return {WithCharacterReferences(html), true};
  }
  const std::string plain =
      question.statementIsHtml ? MarkupToPlainText(question.statement) : question.statement;
  // This is reached with rich markup only for typed and essay questions, whose formatting is lost
  // in the plain text.
  if (rich) {
    report.Change(
        "the statement's formatting is dropped: a typed answer shown as an HTML page "
        "would have no answer box");
  }
  // For a kind that may be a page, HTML character references keep characters that plain
  // Windows-1252 text would turn into '?'.
  if (MayBePage(question.kind) && LacksWindows1252(plain)) {
    report.Change(
        "the statement is shown as an HTML page, so that characters Windows-1252 "
        "lacks are shown");
    return {WithCharacterReferences(PlainTextToHtml(plain)), true};
  }
  return {Windows1252Plain(plain, "the statement", report), false};
}

std::string KeyText(std::string_view text, std::string_view field, ItemReport& report) {
  std::string plain = Windows1252Plain(text, field, report);
  // ';' separates an entry's text, points and check flag, and "<FILL>" joins the entries, so an
  // answer may hold neither.
  if (plain.find(';') != std::string::npos || plain.find("<FILL>") != std::string::npos) {
    std::replace(plain.begin(), plain.end(), ';', ',');
    ReplaceAll(plain, "<FILL>", "FILL");
    report.Change(std::string(field) + ": ';' is written ',', since it separates the key's fields");
  }
  return plain;
}

// The scale that makes every weight and every entry's points whole, or 0 when none up to
// kMaxScale does.
std::int64_t WholeScale(const std::vector<DraftQuestion>& questions) {
  std::int64_t scale = 1;
  for (const DraftQuestion& question : questions) {
    scale = LeastCommonMultiple(scale, question.weight.denominator);
    for (const DraftEntry& entry : question.entries) {
      scale = LeastCommonMultiple(scale, (entry.credit * question.weight).denominator);
      if (scale > kMaxScale) return 0;
    }
    if (scale > kMaxScale) return 0;
  }
  return scale;
}

std::string HeaderLine(const BankContent& bank, ItemReport& testReport) {
  std::string title;
  for (char character : bank.title) {
    // '|' would start a new header field, so it becomes '/'; control characters become blanks.
    title += character == '|' ? '/' : IsControlCharacter(character) ? ' ' : character;
  }
  title = Windows1252Plain(Trim(title), "the title", testReport);
  if (title.size() > 200) title.resize(200);
  // The time limit is clamped to 0..32767 seconds.
  return "{HEADER}|" + title + "|0|" + std::to_string(std::clamp(bank.timeLimitSeconds, 0, 32767)) +
         "|True|False|0|False||True|True|" + (bank.shuffle ? "True" : "False");
}

std::string PictureName(const std::string& prefix, const std::string& name,
                        std::set<std::string>& taken) {
  std::string plain;
  for (char character : name) {
    // Characters other than letters, digits, '.', '-' and '_' become '_'.
    const bool keep = std::isalnum(static_cast<unsigned char>(character)) || character == '.' ||
                      character == '-' || character == '_';
    plain += keep ? character : '_';
  }
  std::string candidate = prefix + "-" + plain;
  const std::size_t dot = candidate.rfind('.');
  const std::string stem = dot == std::string::npos ? candidate : candidate.substr(0, dot);
  const std::string ending = dot == std::string::npos ? "" : candidate.substr(dot);
  // On a clash, a number from 2 is put before the last dot: "bank-a_b.png" then "bank-a_b-2.png".
  for (int number = 2; !taken.insert(candidate).second; ++number) {
    candidate = stem + "-" + std::to_string(number) + ending;
  }
  return candidate;
}

}  // namespace

WrittenBank BankDocumentWriter::Write(BankContent& bank, const std::string& picturePrefix) {
  WrittenBank written;
  ItemReport testReport = ItemReport::ForTheTest();
  std::int64_t scale = WholeScale(bank.questions);
  // A scale of 0 means no whole scale exists; 100 then gives points in hundredths of each
  // question's weight.
  const bool rounding = scale == 0;
  if (rounding) {
    scale = kMaxScale;
    testReport.Change("partial credit is rounded to hundredths of each question's points");
  } else if (scale > 1) {
    testReport.Change(
        "every question's points are multiplied by " + std::to_string(scale) +
        " so that partial credit is whole points; each question keeps its share of the "
        "score");
  }

  std::vector<std::string> lines{HeaderLine(bank, testReport)};
  std::set<std::string> ids;
  std::set<std::string> pictureNames;
  // Empty until a question first uses the picture, so pictures no question uses are not written
  // out.
  std::vector<std::string> pictureNameOf(bank.pictures.size());
  for (std::size_t index = 0; index < bank.questions.size(); ++index) {
    const DraftQuestion& question = bank.questions[index];
    ItemReport& report = bank.Report(question.report);
    std::string id = IdentifierFrom(question.title);
    if (id.empty()) id = "q" + std::to_string(index + 1);
    // A clash adds "-2", "-3" and so on to the base id: two questions titled "Tree" become "tree"
    // and "tree-2".
    for (int number = 2; !ids.insert(id).second; ++number) {
      id = IdentifierFrom(question.title);
      if (id.empty()) id = "q" + std::to_string(index + 1);
      id += "-" + std::to_string(number);
    }

    // The weight in points is the draft weight times the scale, rounded.
    std::int64_t weight = (question.weight * Fraction::Whole(scale)).Rounded();
    if (weight > kMaxWeight) {
      weight = kMaxWeight;
      report.Change("its points are cut to " + std::to_string(kMaxWeight));
    }
    const Statement statement = MakeStatement(question, report);
    std::vector<std::string> options(5);
    int type = 0;
    bool survey = false;
    std::vector<std::string> key;
    for (const DraftEntry& entry : question.entries) {
      // With scale 100, weight 1 and credit 1/3, exact is 100/3 and the entry earns 33 points,
      // which is reported as rounded.
      const Fraction exact = entry.credit * question.weight * Fraction::Whole(scale);
      const std::int64_t points = exact.Rounded();
      if (rounding && !exact.IsWhole()) {
        report.Change("'" + entry.text + "' earns " + std::to_string(points) + " of " +
                      std::to_string(weight) + " points, rounded");
      }
      std::string text = KeyText(entry.text, "the answer '" + entry.text + "'", report);
      std::string line = text + ";" + std::to_string(points);
      // A check-all entry also records whether the option must be checked.
      if (question.kind == DraftKind::CheckAll) line += entry.mustBeChecked ? ";True" : ";False";
      key.push_back(std::move(line));
    }
    switch (question.kind) {
      case DraftKind::SingleChoice:
        // A single-choice question keeps type 0 and at most its first five options.
        for (std::size_t option = 0; option < question.options.size() && option < 5; ++option) {
          options[option] = Windows1252Plain(question.options[option],
                                             "option " + std::to_string(option + 1), report);
        }
        break;
      case DraftKind::CheckAll:
        type = 4;
        break;
      case DraftKind::Typed:
        type = 3;
        break;
      case DraftKind::Essay:
      case DraftKind::Page:
        // Essays and pages get type 5 and the survey mark.
        type = 5;
        survey = true;
        break;
    }
    // For every type but single choice, option 1 holds the answer key, its entries joined by
    // "<FILL>".
    if (type != 0) options[0] = Join(key, "<FILL>");

    std::string picture;
    if (question.picture != DraftQuestion::kNoPicture) {
      // A picture that several questions use is named once and shares that name.
      std::string& name = pictureNameOf[question.picture];
      if (name.empty()) {
        name = PictureName(picturePrefix, bank.pictures[question.picture].name, pictureNames);
      }
      picture = name;
    }
    // The record's fields are identifier, statement, correct option (single choice only), weight,
    // difficulty 1 and an empty custom value. The five options, type, survey mark, HTML mark and
    // picture follow, for 15 fields in all.
    std::vector<std::string> fields{id,
                                    Field(statement.text),
                                    type == 0 ? std::to_string(question.correctOption) : "",
                                    std::to_string(weight),
                                    "1",
                                    ""};
    for (const std::string& option : options) fields.push_back(Field(option));
    fields.push_back(std::to_string(type));
    fields.push_back(survey ? "1" : "0");
    fields.push_back(statement.html ? "1" : "0");
    fields.push_back(picture);
    lines.push_back(Join(fields, "|"));
  }
  // Only used pictures are written, in the bank's order, under their new names.
  for (std::size_t index = 0; index < bank.pictures.size(); ++index) {
    if (pictureNameOf[index].empty()) continue;
    written.pictures.push_back({pictureNameOf[index], bank.pictures[index].bytes});
  }
  // A reader may have reported on the test as a whole already; the test keeps one line.
  const auto known = std::ranges::find_if(bank.reports, &ItemReport::wholeTest);
  // Merging keeps one whole-test report. A new one is added only if this writer changed something.
  if (known != bank.reports.end()) {
    for (std::string& change : testReport.changes) known->Change(std::move(change));
  } else if (!testReport.changes.empty()) {
    bank.reports.push_back(std::move(testReport));
  }
  // Each line, the last one included, ends with CR LF.
  written.document = Join(lines, "\r\n") + "\r\n";
  return written;
}

}  // namespace orvane
