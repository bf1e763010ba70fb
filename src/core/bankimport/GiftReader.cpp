/*
 * Reads GIFT question files into draft questions with their reports. Read converts the text to
 * UTF-8 when needed, and Blocks splits it into question blocks separated by blank lines, taking
 * the first $CATEGORY as the bank's title. A GiftQuestion is built per block, which takes off its
 * "::title::" and opens its report; Convert then splits statement from answer block. The answer
 * block's shape picks the kind: none gives a page, empty gives an essay, '#' numeric, T/F
 * true-false, "->" matching, only '=' answers typed, and otherwise choice or check-all.
 * LooksLikeGift is the test DetectBankFormat uses.
 */
#include "core/bankimport/GiftReader.h"

#include <algorithm>
#include <optional>

#include "core/bankimport/MarkupText.h"
#include "core/bankimport/MatchingSplit.h"
#include "core/bankimport/NumericAnswers.h"
#include "core/bankimport/PictureFinder.h"
#include "core/util/Cp1252.h"
#include "core/util/TextValues.h"
#include "core/util/UnicodeText.h"

namespace orvane {
namespace {

// Shared by every place where general or per-answer feedback is dropped.
constexpr std::string_view kFeedbackDropped =
    "its feedback is left out: the client shows no feedback of its own";

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The position of the first of `characters` at or after `from` that no "\" escapes.
std::size_t FindUnescaped(std::string_view text, std::string_view characters, std::size_t from) {
  // A backslash skips the character after it, so "\{" never counts as an opening brace.
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    if (characters.find(text[i]) != std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "\n" becomes a line break and any other escaped character stands for itself ("\=" gives
    // "="). A lone backslash at the end is kept.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

enum class TextFormat { Plain, Html };

// Takes a leading "[html]", "[moodle]", "[plain]" or "[markdown]" off the text.
TextFormat TakeFormat(std::string& text, TextFormat fallback) {
  // The marker is looked for in the trimmed text, and the text becomes what follows it. Without a
  // marker the text is left as it was.
  const std::string trimmed = Trim(text);
  for (const auto& [marker, format] :
       {std::pair<std::string_view, TextFormat>{"[html]", TextFormat::Html},
        {"[moodle]", TextFormat::Html},
        {"[plain]", TextFormat::Plain},
        {"[markdown]", TextFormat::Plain}}) {
    if (trimmed.starts_with(marker)) {
      text = trimmed.substr(marker.size());
      return format;
    }
  }
  return fallback;
}

// An answer's text as the plain text an option or a key shows.
std::string PlainAnswer(std::string text, TextFormat fallback, ItemReport& report) {
  // An answer's own marker wins; otherwise the question's format applies. Only HTML answers lose
  // markup, and a report notes when formatting was there to lose.
  const TextFormat format = TakeFormat(text, fallback);
  text = Unescaped(Trim(text));
  if (format != TextFormat::Html) return text;
  if (HasRichMarkup(text)) {
    report.Change("the formatting of the answer '" + MarkupToPlainText(text) +
                  "' is dropped: options are plain text");
  }
  return MarkupToPlainText(text);
}

// `credit` is empty when the answer has no "%...%" or its number cannot be read; `right` marks '='
// rather than '~'.
struct GiftAnswer {
  bool right = false;
  std::optional<Fraction> credit;
  std::string text;
  bool hasFeedback = false;
};

// The "=" and "~" answers of an answer block.
std::vector<GiftAnswer> Answers(std::string_view block) {
  std::vector<GiftAnswer> answers;
  // Each answer runs from its '=' or '~' to the next unescaped one: "=Paris#Yes ~Lyon" gives a
  // right "Paris" with feedback and a wrong "Lyon".
  for (std::size_t start = FindUnescaped(block, "=~", 0); start != std::string_view::npos;) {
    const std::size_t next = FindUnescaped(block, "=~", start + 1);
    std::string_view body = block.substr(
        start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1);
    GiftAnswer answer;
    answer.right = block[start] == '=';
    // "%50%" gives credit 1/2 and "%-25%" gives -1/4. An unclosed '%' leaves the text as it is and
    // the credit empty.
    if (body.starts_with('%')) {
      const std::size_t close = body.find('%', 1);
      if (close != std::string_view::npos) {
        answer.credit = Fraction::FromDecimal(body.substr(1, close - 1));
        if (answer.credit) answer.credit = *answer.credit * Fraction{1, 100};
        body.remove_prefix(close + 1);
      }
    }
    // Whatever follows an unescaped '#' is feedback and is cut from the text.
    const std::size_t feedback = FindUnescaped(body, "#", 0);
    answer.hasFeedback = feedback != std::string_view::npos;
    answer.text = std::string(body.substr(0, feedback));
    answers.push_back(std::move(answer));
    start = next;
  }
  return answers;
}

// `line` is the file's line on which the block starts.
struct Block {
  std::size_t line = 0;
  std::string text;
};

class GiftQuestion {
 public:
  GiftQuestion(BankContent& bank, const Block& block, std::size_t number)
      : m_bank(bank), m_text(block.text), m_line(block.line), m_pictures(bank, nullptr, {}) {
    std::string item =
        "question " + std::to_string(number) + " (line " + std::to_string(block.line) + ")";
    if (m_text.starts_with("::")) {
      const std::size_t close = m_text.find("::", 2);
      if (close != std::string::npos) {
        m_draft.title = Unescaped(Trim(std::string_view(m_text).substr(2, close - 2)));
        item += " '" + m_draft.title + "'";
        // LineAt is computed before m_text is cut, so it counts newlines in the title too and
        // m_line stays the line the rest starts on.
        m_line = LineAt(close + 2);
        m_text = m_text.substr(close + 2);
      }
    }
    m_draft.report = bank.NewReport(item);
  }

  void Convert() {
    const std::size_t open = FindUnescaped(m_text, "{", 0);
    // Text without an answer block is a description.
    if (open == std::string::npos) return AddPage();
    const std::size_t close = FindUnescaped(m_text, "}", open + 1);
    // Questions are told apart by the blank line between them, so a '}' left out can make the
    // next question's block part of this one.
    const std::size_t nextOpen = FindUnescaped(m_text, "{", open + 1);
    // When no '}' is found, close is npos and the check for an earlier '{' is skipped in the
    // message.
    if (close == std::string::npos || nextOpen < close) {
      Report().notConverted =
          "its answer block opened on line " + std::to_string(LineAt(open)) +
          " has no closing '}'" +
          (nextOpen < close ? " before the next '{' on line " + std::to_string(LineAt(nextOpen))
                            : std::string()) +
          ": end its answers with '}', and leave a blank line between "
          "questions";
      return;
    }
    std::string before = m_text.substr(0, open);
    const std::string after = Trim(std::string_view(m_text).substr(close + 1));
    // The statement's marker also becomes the fallback format of the answers.
    m_format = TakeFormat(before, TextFormat::Plain);
    std::string statement = Unescaped(Trim(before));
    // Text after the block makes a blank to fill: "Paris is in {=France} today." gives "Paris is
    // in _____ today."
    if (!after.empty()) statement += " _____ " + Unescaped(after);
    if (statement.empty()) {
      Report().notConverted = "it has no question text: write the question before its '{'";
      return;
    }
    SetStatement(std::move(statement));

    std::string block = Trim(std::string_view(m_text).substr(open + 1, close - open - 1));
    // "####" starts the question's general feedback, which is cut off.
    if (const std::size_t general = block.find("####"); general != std::string::npos) {
      block.resize(general);
      Report().Change(std::string(kFeedbackDropped));
    }
    block = Trim(block);
    if (block.empty()) return AddEssay();
    if (block.front() == '#') return AddNumeric(block.substr(1));
    // The first word before any '#', upper-cased, so "{TRUE#Right}" gives "TRUE".
    const std::string upper = [&] {
      std::string word = block.substr(0, FindUnescaped(block, "#", 0));
      word = Trim(word);
      std::ranges::transform(word, word.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      });
      return word;
    }();
    if (upper == "T" || upper == "TRUE" || upper == "F" || upper == "FALSE") {
      // Option 1 is "True" whenever the word starts with 'T'; any '#' in the block is feedback.
      return AddTrueFalse(upper.front() == 'T', block.find('#') != std::string::npos);
    }
    const std::vector<GiftAnswer> answers = Answers(block);
    if (answers.empty()) {
      Report().notConverted =
          "its answer block holds no '=' or '~' answer: mark the right answers with '=' and the "
          "wrong ones with '~'";
      return;
    }
    NoteFeedback(answers);
    // One "->" anywhere makes the whole question matching, before '=' and '~' are weighed.
    const bool matching = std::ranges::any_of(answers, [](const GiftAnswer& answer) {
      return answer.text.find("->") != std::string::npos;
    });
    if (matching) return AddMatching(answers);
    const bool anyWrong =
        std::ranges::any_of(answers, [](const GiftAnswer& a) { return !a.right; });
    // Without a '~' every answer is accepted, so the question becomes typed.
    if (!anyWrong) return AddShortAnswer(answers);
    AddChoice(answers);
  }

 private:
  ItemReport& Report() { return m_bank.Report(m_draft.report); }

  void NoteFeedback(const std::vector<GiftAnswer>& answers) {
    if (std::ranges::any_of(answers, [](const GiftAnswer& answer) { return answer.hasFeedback; })) {
      Report().Change(std::string(kFeedbackDropped));
    }
  }

  // The draft is copied, so the question added is the state at this call.
  void Add() { m_bank.questions.push_back(m_draft); }

  // The file's line of a position in m_text.
  std::size_t LineAt(std::size_t position) const {
    // Adds the newlines before `position` to the line m_text starts on.
    return m_line +
           static_cast<std::size_t>(std::count(m_text.begin(), m_text.begin() + position, '\n'));
  }

  // An HTML statement's pictures ("data:" addresses) are taken out of it, and the first is
  // shown beside the question.
  void SetStatement(std::string text) {
    // A plain statement is kept as it is; an HTML one has its images taken out and handed to the
    // picture finder.
    m_draft.statementIsHtml = m_format == TextFormat::Html;
    if (!m_draft.statementIsHtml) {
      m_draft.statement = std::move(text);
      return;
    }
    MarkupWithoutImages statement = TakeImages(text);
    m_draft.statement = std::move(statement.html);
    m_pictures.Attach(m_draft, statement.sources);
  }

  void AddPage() {
    // The whole block is the page, since it has no answer block.
    std::string text = m_text;
    m_format = TakeFormat(text, TextFormat::Plain);
    m_draft.kind = DraftKind::Page;
    SetStatement(Unescaped(Trim(text)));
    Report().Change("a description becomes an HTML page that asks nothing");
    Add();
  }

  void AddEssay() {
    // The statement was set in Convert before the empty block led here.
    m_draft.kind = DraftKind::Essay;
    Report().Change("the essay is asked but not scored: its answers are kept for marking");
    Add();
  }

  void AddTrueFalse(bool isTrue, bool hasFeedback) {
    m_draft.kind = DraftKind::SingleChoice;
    m_draft.options = {"True", "False"};
    // correctOption counts from 1, so 1 is "True" and 2 is "False".
    m_draft.correctOption = isTrue ? 1 : 2;
    if (hasFeedback) Report().Change(std::string(kFeedbackDropped));
    Add();
  }

  void AddShortAnswer(const std::vector<GiftAnswer>& answers) {
    m_draft.kind = DraftKind::Typed;
    for (const GiftAnswer& answer : answers) {
      // An answer without a percentage earns the whole weight. Empty answers and those with zero
      // or negative credit ("=%0%Paris") are skipped.
      const Fraction credit = answer.credit.value_or(Fraction::Whole(1));
      std::string text = PlainAnswer(answer.text, m_format, Report());
      if (text.empty() || !credit.IsPositive()) continue;
      m_draft.entries.push_back({std::move(text), credit, true});
    }
    if (m_draft.entries.empty()) {
      Report().notConverted =
          "it accepts no answer: each of its '=' answers is empty or earns no credit";
      return;
    }
    Add();
  }

  void AddChoice(const std::vector<GiftAnswer>& answers) {
    const auto rights = std::ranges::count_if(answers, [](const GiftAnswer& a) { return a.right; });
    // `weighted` is true when a '~' answer earns partial credit.
    const bool weighted = std::ranges::any_of(answers, [](const GiftAnswer& a) {
      return !a.right && a.credit && a.credit->IsPositive();
    });
    // "{~%50%A ~%50%B ~%-100%C}" becomes a check-all with entries worth 1/2, 1/2 and -1; every
    // entry earns its share when ticked, and an answer without credit earns 0.
    if (rights == 0 && weighted) {
      // Several answers earn a share each: every box ticked adds its share, wrong ones their
      // penalty.
      m_draft.kind = DraftKind::CheckAll;
      bool negative = false;
      for (const GiftAnswer& answer : answers) {
        const Fraction credit = answer.credit.value_or(Fraction{});
        negative = negative || credit.IsNegative();
        m_draft.entries.push_back({PlainAnswer(answer.text, m_format, Report()), credit, true});
      }
      if (negative) {
        Report().Change(
            "ticking wrong answers can take it below 0 points, where the file's "
            "own system stops at 0");
      }
      return Add();
    }
    m_draft.kind = DraftKind::SingleChoice;
    // The whole question fails rather than losing answers.
    if (answers.size() > 5) {
      Report().notConverted = "it has " + std::to_string(answers.size()) +
                              " answers, and a choice question has at most five: leave out "
                              "wrong answers (those marked '~')";
      return;
    }
    for (const GiftAnswer& answer : answers) {
      m_draft.options.push_back(PlainAnswer(answer.text, m_format, Report()));
      // The first '=' answer is right; its number is the count of options after it is added.
      if (answer.right && m_draft.correctOption == 0) {
        m_draft.correctOption = static_cast<int>(m_draft.options.size());
      }
    }
    // Reached when every answer is '~' and none earns positive credit.
    if (m_draft.correctOption == 0) {
      Report().notConverted =
          "no answer is marked right: mark the right one with '=' instead of '~'";
      return;
    }
    if (rights > 1) Report().Change("only the first '=' answer is right");
    if (weighted) Report().Change("wrong answers with partial credit earn nothing");
    Add();
  }

  void AddMatching(const std::vector<GiftAnswer>& answers) {
    std::vector<MatchingPair> pairs;
    std::vector<std::string> distractors;
    for (const GiftAnswer& answer : answers) {
      // Answers without "->" are skipped, while an empty left side makes the right side an extra
      // choice that matches nothing.
      const std::size_t arrow = answer.text.find("->");
      if (arrow == std::string::npos) continue;
      std::string text = PlainAnswer(answer.text.substr(0, arrow), m_format, Report());
      // The right side is read as plain text whatever the question's format.
      std::string match = PlainAnswer(answer.text.substr(arrow + 2), TextFormat::Plain, Report());
      if (text.empty()) {
        distractors.push_back(std::move(match));
      } else {
        pairs.push_back({std::move(text), std::move(match)});
      }
    }
    AddMatchingQuestions(m_bank, m_draft, pairs, distractors);
  }

  void AddNumeric(const std::string& block) {
    m_draft.kind = DraftKind::Typed;
    std::vector<GiftAnswer> answers = Answers(block);
    // "{#5:0.5}" has no '=' or '~', so the whole block becomes one right answer.
    if (answers.empty()) answers.push_back({true, std::nullopt, block, false});
    NoteFeedback(answers);
    for (const GiftAnswer& answer : answers) {
      // Wrong numeric answers are skipped, since a typed key only lists what is accepted.
      if (!answer.right) continue;
      const Fraction credit = answer.credit.value_or(Fraction::Whole(1));
      if (!credit.IsPositive()) continue;
      const std::string text = Trim(Unescaped(answer.text));
      double low = 0, high = 0;
      std::string value = text;
      // "4..6" gives the range 4 to 6 with "4" as the value written; "5:0.5" gives 4.5 to 5.5 with
      // "5"; a plain "5" has tolerance 0.
      if (const std::size_t range = text.find(".."); range != std::string::npos) {
        const auto from = ReadNumber(text.substr(0, range));
        const auto to = ReadNumber(text.substr(range + 2));
        // A bad answer stops the whole question, even when earlier answers already gave entries,
        // because Add is never reached.
        if (!from || !to) return NotANumber(text);
        low = *from;
        high = *to;
        value = text.substr(0, range);
      } else {
        const std::size_t colon = text.find(':');
        value = text.substr(0, colon);
        const auto number = ReadNumber(value);
        const auto tolerance = colon == std::string::npos ? std::optional<double>(0)
                                                          : ReadNumber(text.substr(colon + 1));
        if (!number || !tolerance) return NotANumber(text);
        low = *number - *tolerance;
        high = *number + *tolerance;
      }
      NumericAnswers accepted = AcceptedNumbers(value, low, high);
      // A reason from AcceptedNumbers stops the question; a change only notes it.
      if (!accepted.why.empty()) {
        Report().notConverted = accepted.why;
        return;
      }
      if (!accepted.change.empty()) Report().Change(accepted.change);
      for (std::string& number : accepted.texts) {
        m_draft.entries.push_back({std::move(number), credit, true});
      }
    }
    if (m_draft.entries.empty()) {
      Report().notConverted = "it accepts no number";
      return;
    }
    Add();
  }

  void NotANumber(const std::string& text) {
    Report().notConverted = "'" + text +
                            "' is not a number, a number with a tolerance or a range: write it "
                            "as {#5}, {#5:0.5} or {#4..6}";
  }

  BankContent& m_bank;
  // The block's text after its title.
  std::string m_text;
  // Set by TakeFormat in Convert or AddPage before the answers are read.
  TextFormat m_format = TextFormat::Plain;
  // The file's line m_text starts on.
  std::size_t m_line;
  PictureFinder m_pictures;
  DraftQuestion m_draft;
};

// The question blocks of the file: runs of lines without blank ones, comments left out.
std::vector<Block> Blocks(std::string_view text, BankContent& bank) {
  std::vector<Block> blocks;
  bool inBlock = false;
  std::size_t lineNumber = 0;
  // `<=` lets a last line without a newline be read; the break below ends the loop there.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Every line is counted, comments included, so block lines match the file.
    ++lineNumber;
    start = end + 1;
    const std::string trimmed = Trim(line);
    // A comment line is skipped without ending the block it sits in.
    if (trimmed.starts_with("//")) continue;
    if (trimmed.starts_with("$CATEGORY:")) {
      // Only the first $CATEGORY names the bank; 10 is the length of "$CATEGORY:".
      if (bank.title.empty()) bank.title = Trim(trimmed.substr(10));
      continue;
    }
    if (trimmed.empty()) {
      inBlock = false;
      continue;
    }
    if (!inBlock) blocks.push_back({lineNumber, {}});
    if (inBlock) blocks.back().text += '\n';
    blocks.back().text += line;
    inBlock = true;
    if (end == text.size()) break;
  }
  return blocks;
}

}  // namespace

BankContent GiftReader::Read(std::string_view text) {
  BankContent bank;
  // Text that is not valid UTF-8 is taken to be Windows-1252.
  const std::string utf8 = IsUtf8(text) ? std::string(text) : Cp1252ToUtf8(text);
  std::string_view body = utf8;
  // The byte-order mark is taken off after conversion, so it never reaches the first block.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  std::size_t number = 0;
  for (const Block& block : Blocks(body, bank)) {
    GiftQuestion question(bank, block, ++number);
    question.Convert();
  }
  // Each block opens a report, so no reports means the file held no block at all.
  if (bank.reports.empty()) bank.error = "the GIFT file holds no question";
  return bank;
}

bool GiftReader::LooksLikeGift(std::string_view text) {
  bool answerBlock = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.starts_with("//") || line.empty()) continue;
    // Any of these section markers anywhere in the text means a test document, even after
    // GIFT-like lines.
    if (line.starts_with("{HEADER}") || line.starts_with("{TESTID}") ||
        line.starts_with("{TRIGGER}") || line.starts_with("{VARIABLES}") ||
        line.starts_with("{ORDER}")) {
      return false;
    }
    // A test document's question record has fourteen bars; GIFT has no use for them.
    if (std::ranges::count(line, '|') >= 10) return false;
    // Only an unescaped '{', a "::" title or a $CATEGORY line counts as GIFT; text with none of
    // them is left to the test document check.
    if (FindUnescaped(line, "{", 0) != std::string::npos || line.starts_with("::") ||
        line.starts_with("$CATEGORY:")) {
      answerBlock = true;
    }
  }
  return answerBlock;
}

}  // namespace orvane
