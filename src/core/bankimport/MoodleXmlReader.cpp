/*
 * Reads a Moodle XML quiz into a BankContent. Read parses the document and skips category entries,
 * using the first one with a non-empty path end as the bank's title. It builds one MoodleQuestion
 * for every other <question> element, numbered in order and located by a LineCounter that only
 * moves forward. Each MoodleQuestion opens its report when constructed. Convert then reads the
 * statement, pictures, weight and answers that all types share, and dispatches on the type
 * attribute. The chosen method either appends the draft to bank.questions or sets the report's
 * reason, adding a change note for each feature it drops.
 */
#include "core/bankimport/MoodleXmlReader.h"

#include <algorithm>
#include <map>

#include "core/bankimport/MarkupText.h"
#include "core/bankimport/MatchingSplit.h"
#include "core/bankimport/NumericAnswers.h"
#include "core/bankimport/PictureFinder.h"
#include "core/bankimport/XmlNodes.h"
#include "core/util/TextValues.h"

namespace orvane {
namespace {

// All feedback notes share this one text, so ItemReport::Change keeps a single line however many
// answers had feedback.
constexpr std::string_view kFeedbackDropped =
    "its feedback is left out: the client shows no feedback of its own";

// The credit is a share of full marks: fraction="50" gives one half, and a negative fraction gives
// a penalty. The node is kept so per-answer children such as "tolerance" can be read later.
struct MoodleAnswer {
  std::string text;
  Fraction credit;
  pugi::xml_node node;
};

bool IsHtml(const pugi::xml_node& node) {
  // A missing format attribute counts as HTML. Any format other than the two named, such as plain
  // text, is returned as written.
  const std::string_view format = node.attribute("format").as_string("html");
  return format == "html" || format == "moodle_auto_format";
}

std::string PlainText(const pugi::xml_node& node, ItemReport& report) {
  const std::string text = TextOf(node);
  if (!IsHtml(node)) return text;
  // The note is added only when markup that plain text loses is present. Its message quotes the
  // plain text.
  if (HasRichMarkup(text)) {
    report.Change("the formatting of the answer '" + MarkupToPlainText(text) +
                  "' is dropped: options are plain text");
  }
  return MarkupToPlainText(text);
}

bool IsTrue(std::string_view text) {
  // An empty or missing value counts as false.
  return text == "true" || text == "1";
}

class MoodleQuestion {
 public:
  MoodleQuestion(BankContent& bank, const pugi::xml_node& node, std::size_t number,
                 std::size_t line)
      : m_bank(bank), m_node(node), m_pictures(bank, nullptr, {}) {
    m_draft.title = TextOf(Child(node, "name"));
    std::string item = "question " + std::to_string(number);
    if (line > 0) item += " (line " + std::to_string(line) + ")";
    if (!m_draft.title.empty()) item += " '" + m_draft.title + "'";
    // The report is created here, before any check, so every non-category question leaves a report
    // even when it is refused. Read relies on this to tell whether the file held any question.
    m_draft.report = bank.NewReport(item);
  }

  void Convert() {
    const std::string type = m_node.attribute("type").as_string();
    // A missing type is refused before anything is read. An unknown type is refused after
    // ReadCommon, so notes such as dropped feedback still reach its report.
    if (type.empty()) {
      Report().notConverted =
          "it has no type: give its <question> a type, such as type=\"multichoice\"";
      return;
    }
    ReadCommon();
    if (type == "multichoice") return AddMultipleChoice();
    if (type == "truefalse") return AddTrueFalse();
    if (type == "shortanswer") return AddShortAnswer();
    if (type == "numerical") return AddNumerical();
    if (type == "essay") return AddEssay();
    if (type == "description") return AddDescription();
    if (type == "matching") return AddMatching();
    Report().notConverted = "the question type '" + type +
                            "' has no Orvane counterpart: make it a multiple choice, true/false, "
                            "short answer, numerical, matching or essay question";
  }

 private:
  ItemReport& Report() { return m_bank.Report(m_draft.report); }

  void ReadCommon() {
    const pugi::xml_node text = Child(m_node, "questiontext");
    std::map<std::string, std::string> files;
    // Files embedded in the question text are keyed by name, so images referring to them can be
    // found among the question's own files.
    for (const pugi::xml_node& file : Children(text, "file")) {
      files[file.attribute("name").as_string()] = file.text().get();
    }
    m_pictures.SetOwnFiles(std::move(files));
    // Images are taken out before the statement is stored. A question text that holds only a
    // picture therefore leaves an empty statement.
    MarkupWithoutImages statement = TakeImages(TextOf(text));
    m_draft.statement = std::move(statement.html);
    m_draft.statementIsHtml = IsHtml(text);
    m_pictures.Attach(m_draft, statement.sources);
    // Exports of old versions give the picture beside the text: its data beside its name, or
    // inside the image element.
    const pugi::xml_node image = Child(m_node, "image");
    // The base64 data may sit directly in the question or inside its image element. A missing name
    // falls back to "picture.png". Without data, the image element's text is treated as a picture
    // source.
    pugi::xml_node data = Child(m_node, "image_base64");
    if (!data) data = Child(image, "image_base64");
    if (data) {
      const std::string name = TextOf(image);
      m_pictures.AttachBytes(m_draft, name.empty() ? "picture.png" : name, TextOf(data));
    } else if (const std::string source = TextOf(image); !source.empty()) {
      m_pictures.Attach(m_draft, {source});
    }
    if (const pugi::xml_node grade = Child(m_node, "defaultgrade")) {
      // An unreadable or negative grade leaves the draft's own weight unchanged.
      if (auto weight = Fraction::FromDecimal(TextOf(grade)); weight && !weight->IsNegative()) {
        m_draft.weight = *weight;
      }
    }
    if (!TextOf(Child(m_node, "generalfeedback")).empty()) {
      Report().Change(std::string(kFeedbackDropped));
    }
    for (const pugi::xml_node& answer : Children(m_node, "answer")) {
      // A missing or unreadable fraction counts as 0. The percentage is scaled by 1/100, so 100
      // means full credit.
      MoodleAnswer read{
          PlainText(answer, Report()),
          Fraction::FromDecimal(answer.attribute("fraction").as_string("0")).value_or(Fraction{}) *
              Fraction{1, 100},
          answer};
      if (!TextOf(Child(answer, "feedback")).empty()) {
        Report().Change(std::string(kFeedbackDropped));
      }
      m_answers.push_back(std::move(read));
    }
  }

  void Add() { m_bank.questions.push_back(m_draft); }

  bool Shuffled() { return IsTrue(TextOf(Child(m_node, "shuffleanswers"))); }

  void AddMultipleChoice() {
    const std::string single = TextOf(Child(m_node, "single"));
    // Only an explicit false value gives a check-all question. A missing or empty single element
    // is read as single choice.
    if (!single.empty() && !IsTrue(single)) {
      m_draft.kind = DraftKind::CheckAll;
      bool negative = false;
      for (const MoodleAnswer& answer : m_answers) {
        negative = negative || answer.credit.IsNegative();
        // Every answer is kept with its credit, including zero and negative ones, so ticking a
        // wrong answer can cost points.
        m_draft.entries.push_back({answer.text, answer.credit, true});
      }
      if (negative) {
        Report().Change(
            "ticking wrong answers can take it below 0 points, where Moodle stops "
            "at 0");
      }
      if (Shuffled()) Report().Change("the check list keeps the file's order: it is not shuffled");
      // This is checked after the notes, so a refused question can still carry them in its report.
      if (m_draft.entries.empty()) {
        Report().notConverted = "it has no answers: give it its <answer> elements";
        return;
      }
      return Add();
    }
    AddSingleChoice(false);
  }

  void AddSingleChoice(bool trueFalse) {
    m_draft.kind = DraftKind::SingleChoice;
    // The count is checked before emptiness, so six answers are refused for their number even if
    // none earns credit.
    if (m_answers.size() > 5) {
      Report().notConverted = "it has " + std::to_string(m_answers.size()) +
                              " answers, and a choice question has at most five: leave out "
                              "wrong answers";
      return;
    }
    if (m_answers.empty()) {
      Report().notConverted = "it has no answers: give it its <answer> elements";
      return;
    }
    // The credits are compared by cross-multiplying instead of dividing. max_element returns the
    // first of equal maxima, so with two full-credit answers the first one becomes the right
    // option.
    const auto best = std::ranges::max_element(m_answers, [](const auto& a, const auto& b) {
      return a.credit.numerator * b.credit.denominator < b.credit.numerator * a.credit.denominator;
    });
    // For example, answers at 0% and -50% have no positive best, so the question is refused.
    if (!best->credit.IsPositive()) {
      Report().notConverted = "no answer earns any credit: give the right answer fraction=\"100\"";
      return;
    }
    for (const MoodleAnswer& answer : m_answers) {
      std::string text = answer.text;
      // Moodle's true/false answer texts are shown capitalised. Any other text is kept as written.
      if (trueFalse) text = text == "true" ? "True" : text == "false" ? "False" : text;
      m_draft.options.push_back(std::move(text));
      // The pointer comparison skips the best answer itself. Every other answer with positive
      // credit is reported, with full credit when it equals the best.
      if (&answer != &*best && answer.credit.IsPositive()) {
        Report().Change("'" + answer.text + "' earned " +
                        (answer.credit == best->credit ? "full" : "partial") +
                        " credit too; only '" + best->text + "' earns points here");
      }
    }
    // The option number is 1-based, counted in the file's order, which the options keep.
    m_draft.correctOption = static_cast<int>(best - m_answers.begin()) + 1;
    // For example, a best answer at 50% becomes the right option worth the whole question.
    if (!best->credit.IsWhole()) {
      Report().Change("the best answer earned part of the points; here it earns them all");
    }
    // The note is added only when the file did not ask for shuffling. True/false questions get no
    // note.
    if (!trueFalse && !Shuffled()) {
      Report().Change("its options are shuffled, as every single-choice question's are");
    }
    Add();
  }

  void AddTrueFalse() { AddSingleChoice(true); }

  void AddShortAnswer() {
    m_draft.kind = DraftKind::Typed;
    if (IsTrue(TextOf(Child(m_node, "usecase")))) {
      Report().Change("letter case is not compared: 'Paris' and 'paris' are both accepted");
    }
    for (const MoodleAnswer& answer : m_answers) {
      // Answers with zero or negative credit and empty answers are skipped, since a typed entry
      // only names something that is accepted.
      if (!answer.credit.IsPositive() || answer.text.empty()) continue;
      if (answer.text.find('*') != std::string::npos) {
        Report().Change("the answer '" + answer.text +
                        "' is left out: '*' stands for any text, and a typed answer must be "
                        "matched exactly");
        continue;
      }
      m_draft.entries.push_back({answer.text, answer.credit, true});
    }
    if (m_draft.entries.empty()) {
      Report().notConverted = "it accepts no answer that can be matched exactly";
      return;
    }
    Add();
  }

  void AddNumerical() {
    m_draft.kind = DraftKind::Typed;
    if (Child(m_node, "units") && !Children(Child(m_node, "units"), "unit").empty()) {
      Report().Change("its units are not read: the number alone is accepted");
    }
    for (const MoodleAnswer& answer : m_answers) {
      // A lone "*" catches any other response and earns nothing to match, so it is skipped.
      if (!answer.credit.IsPositive() || answer.text == "*") continue;
      const auto value = ReadNumber(answer.text);
      // The tolerance is the answer's in current exports and the question's in old ones.
      std::string toleranceText = TextOf(Child(answer.node, "tolerance"));
      if (toleranceText.empty()) toleranceText = TextOf(Child(m_node, "tolerance"));
      // With no tolerance the range is the value alone. For example, 3.14 with tolerance 0.01
      // passes [3.13, 3.15] to AcceptedNumbers.
      const auto tolerance =
          toleranceText.empty() ? std::optional<double>(0) : ReadNumber(toleranceText);
      // One unreadable answer refuses the whole question, even after earlier answers added
      // entries.
      if (!value || !tolerance) {
        Report().notConverted = "'" + answer.text + "' is not a number with a tolerance";
        return;
      }
      NumericAnswers accepted =
          AcceptedNumbers(answer.text, *value - *tolerance, *value + *tolerance);
      if (!accepted.why.empty()) {
        Report().notConverted = accepted.why;
        return;
      }
      if (!accepted.change.empty()) Report().Change(accepted.change);
      // Each accepted text is entered with the answer's credit. A range can yield several texts.
      for (std::string& number : accepted.texts) {
        m_draft.entries.push_back({std::move(number), answer.credit, true});
      }
    }
    if (m_draft.entries.empty()) {
      Report().notConverted = "it accepts no number";
      return;
    }
    Add();
  }

  void AddEssay() {
    m_draft.kind = DraftKind::Essay;
    // The statement has its images removed already, so a question text that is only a picture
    // counts as empty here.
    if (m_draft.statement.empty()) {
      Report().notConverted = "it has no question text: write it in its <questiontext>";
      return;
    }
    Report().Change("the essay is asked but not scored: its answers are kept for marking");
    Add();
  }

  void AddDescription() {
    m_draft.kind = DraftKind::Page;
    Report().Change("a description becomes an HTML page that asks nothing");
    Add();
  }

  void AddMatching() {
    std::vector<MatchingPair> pairs;
    std::vector<std::string> distractors;
    for (const pugi::xml_node& sub : Children(m_node, "subquestion")) {
      std::string text = PlainText(sub, Report());
      // A subquestion whose plain text is empty is a distractor. The answer's text is taken as it
      // stands, without converting any markup.
      std::string answer = TextOf(Child(sub, "answer"));
      if (text.empty()) {
        distractors.push_back(std::move(answer));
      } else {
        pairs.push_back({std::move(text), std::move(answer)});
      }
    }
    AddMatchingQuestions(m_bank, m_draft, pairs, distractors);
  }

  BankContent& m_bank;
  pugi::xml_node m_node;
  // It is given the question's own files in ReadCommon before any picture is attached.
  PictureFinder m_pictures;
  // This is filled in stages: title and report at construction, the shared parts in ReadCommon,
  // then the kind, options and entries by the type's method.
  DraftQuestion m_draft;
  std::vector<MoodleAnswer> m_answers;
};

// The lines elements start on, for elements taken in the file's order: each count goes on from
// the last, so a file of many questions is read through once.
class LineCounter {
 public:
  explicit LineCounter(std::string_view xml) : m_xml(xml) {}
  // The line, or 0 when the reader does not know where the element starts.
  std::size_t LineOf(const pugi::xml_node& node) {
    // pugixml gives a negative offset when it cannot tell where the node starts.
    const std::ptrdiff_t offset = node.offset_debug();
    // Counting goes only forward. An element that starts before the last counted point gets 0
    // instead of a count back, so elements must be asked for in file order.
    if (offset < 0 || static_cast<std::size_t>(offset) > m_xml.size() ||
        static_cast<std::size_t>(offset) < m_counted) {
      return 0;
    }
    m_line += static_cast<std::size_t>(
        std::count(m_xml.begin() + m_counted, m_xml.begin() + offset, '\n'));
    m_counted = static_cast<std::size_t>(offset);
    return m_line;
  }

 private:
  std::string_view m_xml;
  std::size_t m_counted = 0;
  std::size_t m_line = 1;
};

std::string LastCategoryPart(const std::string& path) {
  // For example, "$course$/top/Capitals" gives "Capitals". A path with no "/" is returned whole.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

BankContent MoodleXmlReader::Read(std::string_view xml) {
  BankContent bank;
  pugi::xml_document document;
  if (std::string error = ParseXml(xml, document); !error.empty()) {
    bank.error = "the XML cannot be read: " + error;
    return bank;
  }
  const pugi::xml_node quiz = document.document_element();
  std::size_t number = 0;
  LineCounter lines(xml);
  for (const pugi::xml_node& node : Children(quiz, "question")) {
    if (std::string_view(node.attribute("type").as_string()) == "category") {
      // Categories are not numbered and make no report.
      if (bank.title.empty()) bank.title = LastCategoryPart(TextOf(Child(node, "category")));
      continue;
    }
    // The number counts only real questions, so it matches the positions an author sees in the
    // quiz.
    MoodleQuestion question(bank, node, ++number, lines.LineOf(node));
    question.Convert();
  }
  // Every question made a report when constructed, so no reports means the file held only
  // categories or nothing at all.
  if (bank.reports.empty()) bank.error = "the Moodle XML file holds no question";
  return bank;
}

}  // namespace orvane
