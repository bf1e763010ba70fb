/*
 * Converts QTI content into a BankContent of draft questions with one report per item. The content
 * can be a single item, an assessmentTest with the items it references, or a content package's
 * manifest. ReadPackage hands the first test resource to ReadTest, or else reads each item
 * resource. ReadTest resolves each assessmentItemRef against the test's path and reads it through
 * the same PackageFiles. Each item goes through AddItem to a QtiItem, which flattens the body to
 * HTML, attaches its picture, reads the one interaction's responseDeclaration and scoring, and
 * builds a single-choice, check-all, typed or essay question, or reports why it cannot.
 */
#include "core/bankimport/QtiReader.h"

#include <algorithm>
#include <map>

#include "core/bankimport/MarkupText.h"
#include "core/bankimport/PictureFinder.h"
#include "core/bankimport/XmlNodes.h"

namespace orvane {
namespace {

// Shared by feedback elements inside the body and by an item's modalFeedback.
constexpr std::string_view kFeedbackDropped =
    "its feedback is left out: the client shows no feedback of its own";

// Used when an href cannot be resolved; a web address fails because ResolvePackagePath refuses any
// colon.
constexpr std::string_view kPathLeavesPackage =
    "its path leaves the package or is a web address: put the file in the package and name it "
    "by its path there";

// Matches every element whose local name ends in "Interaction", including kinds Convert does not
// search for.
bool IsInteraction(std::string_view name) {
  return name.ends_with("Interaction");
}

std::string EscapedText(std::string_view text) {
  return PlainTextToHtml(text);
}

// The XHTML of an item's body, the interactions and feedback left out: a choice interaction
// gives its prompt, a text entry a gap. Returns false when the body nests deeper than any item.
bool BodyHtml(const pugi::xml_node& node, int depth, std::string& html, ItemReport& report) {
  // Depth counts from 0 at the starting node and grows by one for each element or prompt entered.
  // A false result goes all the way up, and the caller gives up on the item or choice.
  if (depth > kMaxXmlDepth) return false;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      html += EscapedText(child.value());
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string name(LocalName(child));
    if (IsInteraction(name)) {
      // Gap interactions leave a blank in the sentence. Any other interaction keeps only its
      // prompt, and one without a prompt leaves nothing.
      if (name == "textEntryInteraction" || name == "inlineChoiceInteraction") {
        html += " _____ ";
      } else if (const pugi::xml_node prompt = Child(child, "prompt")) {
        html += "<p>";
        if (!BodyHtml(prompt, depth + 1, html, report)) return false;
        html += "</p>";
      }
      continue;
    }
    // A note is added for each such element met, and its content is not copied.
    if (name.starts_with("feedback") || name == "rubricBlock") {
      report.Change(std::string(kFeedbackDropped));
      continue;
    }
    // The math element is still copied like any other element; only the note marks it.
    if (name == "math") report.Change("its MathML is shown as plain text");
    // The element is written by its local name, so a namespace prefix is dropped. Prefixed
    // attributes such as xml:lang are skipped.
    html += "<" + name;
    for (pugi::xml_attribute attribute : child.attributes()) {
      const std::string_view attributeName = attribute.name();
      if (attributeName.find(':') != std::string_view::npos) continue;
      html += " " + std::string(attributeName) + "=\"" + EscapedText(attribute.value()) + "\"";
    }
    html += ">";
    if (!BodyHtml(child, depth + 1, html, report)) return false;
    // img and br are written without a closing tag.
    if (name != "img" && name != "br") html += "</" + name + ">";
  }
  return true;
}

// The parts of the responseDeclaration that match the interaction's responseIdentifier and that
// the conversions use.
struct Response {
  std::string identifier;
  // A responseDeclaration of that identifier was found.
  bool declared = false;
  std::string cardinality;
  std::vector<std::string> correct;
  std::vector<std::string> defaults;
  // map_response: what each value earns, what the others earn, and the bounds of the sum.
  std::map<std::string, Fraction> mapped;
  Fraction mappedDefault;
  std::optional<Fraction> upperBound;
  bool caseSensitive = false;
};

Response ReadResponse(const pugi::xml_node& item, std::string_view identifier) {
  Response response;
  response.identifier = identifier;
  // Every declaration with this identifier is read. With duplicates, correct and default values
  // accumulate, mapEntries of the same key and the mapping's default are overwritten, and case
  // sensitivity is combined.
  for (const pugi::xml_node& declaration : Children(item, "responseDeclaration")) {
    if (declaration.attribute("identifier").as_string() != identifier) continue;
    response.declared = true;
    // A missing cardinality is read as "single".
    response.cardinality = declaration.attribute("cardinality").as_string("single");
    for (const pugi::xml_node& value : Children(Child(declaration, "correctResponse"), "value")) {
      response.correct.push_back(TextOf(value));
    }
    for (const pugi::xml_node& value : Children(Child(declaration, "defaultValue"), "value")) {
      response.defaults.push_back(TextOf(value));
    }
    const pugi::xml_node mapping = Child(declaration, "mapping");
    // A missing or unreadable defaultValue leaves Fraction{}.
    response.mappedDefault = Fraction::FromDecimal(mapping.attribute("defaultValue").as_string("0"))
                                 .value_or(Fraction{});
    if (const pugi::xml_attribute upper = mapping.attribute("upperBound")) {
      // An unreadable upperBound leaves it empty, the same as a missing one.
      response.upperBound = Fraction::FromDecimal(upper.as_string());
    }
    for (const pugi::xml_node& entry : Children(mapping, "mapEntry")) {
      response.mapped[entry.attribute("mapKey").as_string()] =
          Fraction::FromDecimal(entry.attribute("mappedValue").as_string("0")).value_or(Fraction{});
      // One case-sensitive mapEntry marks the whole response case-sensitive.
      response.caseSensitive = response.caseSensitive || entry.attribute("caseSensitive").as_bool();
    }
  }
  return response;
}

// Why an item whose key is missing cannot be scored, and what gives it one.
std::string MissingKey(const Response& response) {
  // Separates a response that was never declared from a declaration that lacks its key.
  if (!response.declared) {
    return "its interaction answers the response '" + response.identifier +
           "', which no responseDeclaration declares: add a responseDeclaration of that "
           "identifier with a correctResponse";
  }
  return "its responseDeclaration '" + response.identifier +
         "' has no correctResponse: add one that gives the right answer";
}

// How the item is scored: by its correct response (the match_correct template, and the reading
// of an item without response processing) or by its mapping (map_response).
enum class Scoring { MatchCorrect, MapResponse };

// An item without responseProcessing is scored by its key, with a note. Templates are recognized
// by a substring of their URI. Custom rules fall back to the mapping when the declaration has any
// mapEntry.
Scoring ReadScoring(const pugi::xml_node& item, const Response& response, ItemReport& report) {
  const pugi::xml_node processing = Child(item, "responseProcessing");
  const std::string_view templateUri = processing.attribute("template").as_string();
  if (!processing) {
    report.Change("it has no response processing: it is scored by its correct response");
    return Scoring::MatchCorrect;
  }
  if (templateUri.find("map_response") != std::string_view::npos) return Scoring::MapResponse;
  if (templateUri.find("match_correct") != std::string_view::npos) return Scoring::MatchCorrect;
  report.Change("its own response rules are not run: it is scored by its " +
                std::string(response.mapped.empty() ? "correct response" : "mapping"));
  return response.mapped.empty() ? Scoring::MatchCorrect : Scoring::MapResponse;
}

// Builds one item's draft. The draft reaches the bank only through Add, so each path that sets
// notConverted leaves bank.questions unchanged. It holds a node of the document parsed in AddItem
// and is used as a temporary there, so it does not outlive that document.
class QtiItem {
 public:
  QtiItem(BankContent& bank, const pugi::xml_node& item, PackageFiles* files,
          const std::string& path, std::string label)
      : m_bank(bank), m_item(item), m_pictures(bank, files, path) {
    // The identifier becomes the draft's title; the title attribute only extends the report's
    // label.
    m_draft.title = item.attribute("identifier").as_string();
    const std::string title = item.attribute("title").as_string();
    if (!title.empty()) label += " '" + title + "'";
    m_draft.report = bank.NewReport(std::move(label));
  }

  void Convert() {
    const pugi::xml_node body = Child(m_item, "itemBody");
    std::vector<pugi::xml_node> interactions;
    for (const std::string_view name :
         {"choiceInteraction",         "textEntryInteraction",       "extendedTextInteraction",
          "orderInteraction",          "matchInteraction",           "associateInteraction",
          "gapMatchInteraction",       "inlineChoiceInteraction",    "hotspotInteraction",
          "hottextInteraction",        "sliderInteraction",          "uploadInteraction",
          "drawingInteraction",        "graphicGapMatchInteraction", "selectPointInteraction",
          "positionObjectInteraction", "graphicOrderInteraction",    "graphicAssociateInteraction",
          "customInteraction",         "mediaInteraction",           "endAttemptInteraction"}) {
      // Interactions are gathered kind by kind in this list's order, not the document's. The count
      // spans all kinds, so a choice and a text entry together make two.
      for (pugi::xml_node interaction : Descendants(body, name))
        interactions.push_back(interaction);
    }
    if (interactions.empty()) {
      Report().notConverted = "it has no interaction to answer";
      return;
    }
    if (interactions.size() > 1) {
      Report().notConverted = "it has " + std::to_string(interactions.size()) +
                              " interactions, and an Orvane question asks one thing: make an item "
                              "of each";
      return;
    }
    const pugi::xml_node interaction = interactions.front();
    const std::string kind(LocalName(interaction));
    std::string html;
    // The body is flattened before the kind is chosen, so its notes and picture notes are recorded
    // even when the kind is not converted.
    if (!BodyHtml(body, 0, html, Report())) {
      Report().notConverted =
          "its body nests deeper than " + std::to_string(kMaxXmlDepth) + " elements";
      return;
    }
    if (Child(m_item, "modalFeedback")) Report().Change(std::string(kFeedbackDropped));
    // Image sources are taken out of the statement and handed to the picture finder, which keeps
    // only the first.
    MarkupWithoutImages statement = TakeImages(html);
    m_draft.statement = std::move(statement.html);
    m_draft.statementIsHtml = true;
    m_pictures.Attach(m_draft, statement.sources);

    const Response response =
        ReadResponse(m_item, interaction.attribute("responseIdentifier").as_string());
    if (kind == "choiceInteraction") return AddChoice(interaction, response);
    if (kind == "textEntryInteraction") return AddTextEntry(response);
    if (kind == "extendedTextInteraction") {
      // The essay is added with the draft's default weight and no entries.
      m_draft.kind = DraftKind::Essay;
      Report().Change("the essay is asked but not scored: its answers are kept for marking");
      return Add();
    }
    Report().notConverted =
        "the " + kind +
        " has no Orvane counterpart: make it a choice, text entry or extended text item";
  }

 private:
  // Looks the report up in the bank by the draft's report index on each call.
  ItemReport& Report() { return m_bank.Report(m_draft.report); }
  void Add() { m_bank.questions.push_back(m_draft); }

  // Names each default value by its choice's text when an identifier matches, and by the raw value
  // when none does.
  void NoteDefaults(const Response& response, const std::map<std::string, std::string>& texts) {
    for (const std::string& value : response.defaults) {
      const auto text = texts.find(value);
      Report().Change("the default response '" + (text == texts.end() ? value : text->second) +
                      "' is not preselected");
    }
  }

  void AddChoice(const pugi::xml_node& interaction, const Response& response) {
    std::vector<std::pair<std::string, std::string>> choices;
    std::map<std::string, std::string> texts;
    std::vector<std::string> fixed;
    for (const pugi::xml_node& choice : Children(interaction, "simpleChoice")) {
      std::string html;
      // Each choice is flattened from depth 0 and then reduced to plain text. The
      // identifier-to-text map serves the default notes, and fixed choices are kept by text for
      // the shuffle notes.
      if (!BodyHtml(choice, 0, html, Report())) {
        Report().notConverted =
            "a choice nests deeper than " + std::to_string(kMaxXmlDepth) + " elements";
        return;
      }
      if (HasRichMarkup(html)) {
        Report().Change("the formatting of the answer '" + MarkupToPlainText(html) +
                        "' is dropped: options are plain text");
      }
      const std::string id = choice.attribute("identifier").as_string();
      choices.emplace_back(id, MarkupToPlainText(html));
      texts[id] = choices.back().second;
      if (choice.attribute("fixed").as_bool()) fixed.push_back(choices.back().second);
    }
    NoteDefaults(response, texts);
    const Scoring scoring = ReadScoring(m_item, response, Report());
    const bool shuffle = interaction.attribute("shuffle").as_bool();
    const int maxChoices = interaction.attribute("maxChoices").as_int(1);
    // Only "single" cardinality becomes a single-choice question. "multiple", "ordered" and any
    // other value become a check list.
    if (response.cardinality == "single") {
      return AddSingleChoice(choices, response, scoring, shuffle, fixed);
    }

    m_draft.kind = DraftKind::CheckAll;
    if (shuffle) Report().Change("the check list keeps the file's order: it is not shuffled");
    // A limit of 0 or 1, or one at or above the number of choices, is not mentioned.
    if (maxChoices > 1 && static_cast<std::size_t>(maxChoices) < choices.size()) {
      Report().Change("at most " + std::to_string(maxChoices) +
                      " may be chosen in the item; the check list does not limit it");
    }
    if (scoring == Scoring::MatchCorrect) {
      if (response.correct.empty()) {
        Report().notConverted = MissingKey(response);
        return;
      }
      // Each choice ticked or left unticked as the key says earns its share; the item itself
      // scores only the exact set.
      const Fraction share{1, static_cast<std::int64_t>(choices.size())};
      for (const auto& [id, text] : choices) {
        const bool right = std::ranges::find(response.correct, id) != response.correct.end();
        m_draft.entries.push_back({text, share, right});
      }
      Report().Change(
          "each choice ticked or left unticked as the key says earns its share, "
          "where the item scores only the exact set of right choices");
      return Add();
    }
    // The maximum is the sum of the positive values, with unmapped choices taking the mapping's
    // default. For example, A 1, B 1 and C -0.5 give a maximum of 2. A positive upperBound
    // replaces the sum.
    Fraction maximum;
    for (const auto& [id, text] : choices) {
      const auto mapped = response.mapped.find(id);
      const Fraction value =
          mapped == response.mapped.end() ? response.mappedDefault : mapped->second;
      if (value.IsPositive()) maximum = maximum + value;
    }
    if (response.upperBound && response.upperBound->IsPositive()) maximum = *response.upperBound;
    if (!maximum.IsPositive()) {
      Report().notConverted = "no choice earns any points";
      return;
    }
    m_draft.weight = maximum;
    bool negative = false;
    for (const auto& [id, text] : choices) {
      const auto mapped = response.mapped.find(id);
      const Fraction value =
          mapped == response.mapped.end() ? response.mappedDefault : mapped->second;
      negative = negative || value.IsNegative();
      // Fraction{denominator, numerator} is the reciprocal of the maximum, so each entry is value
      // / maximum. With a maximum of 2, A and B become 1/2 and C becomes -1/4, and the draft's
      // weight of 2 carries the points.
      m_draft.entries.push_back(
          {text, value * Fraction{maximum.denominator, maximum.numerator}, true});
    }
    if (negative) Report().Change("ticking wrong choices can take it below 0 points");
    Add();
  }

  void AddSingleChoice(const std::vector<std::pair<std::string, std::string>>& choices,
                       const Response& response, Scoring scoring, bool shuffle,
                       const std::vector<std::string>& fixed) {
    m_draft.kind = DraftKind::SingleChoice;
    // The choice count is checked before the key, so an item with six choices is refused for that
    // reason first.
    if (choices.size() > 5) {
      Report().notConverted = "it has " + std::to_string(choices.size()) +
                              " choices, and a choice question has at most five: leave out wrong "
                              "choices";
      return;
    }
    // The right choice is the first correctResponse value. Under map_response, the mapEntry with
    // the highest value replaces it and gives the weight, compared by cross-multiplying: A 1 and B
    // 0.5 make A right with weight 1.
    std::string right = response.correct.empty() ? std::string() : response.correct.front();
    if (scoring == Scoring::MapResponse && !response.mapped.empty()) {
      const auto best = std::ranges::max_element(response.mapped, [](const auto& a, const auto& b) {
        return a.second.numerator * b.second.denominator <
               b.second.numerator * a.second.denominator;
      });
      right = best->first;
      m_draft.weight = best->second;
      if (response.mapped.size() > 1) {
        Report().Change("only '" + right + "' earns points; other mapped choices earn none");
      }
    }
    for (const auto& [id, text] : choices) {
      m_draft.options.push_back(text);
      // correctOption is 1-based: the third choice gives 3, and 0 means no identifier matched.
      if (id == right) m_draft.correctOption = static_cast<int>(m_draft.options.size());
    }
    // The options are filled before the key is checked, but a refused draft never reaches the
    // bank.
    if (right.empty()) {
      Report().notConverted = MissingKey(response);
      return;
    }
    if (m_draft.correctOption == 0) {
      Report().notConverted = "its correct response '" + right +
                              "' is none of its choices' identifiers: name the right choice";
      return;
    }
    // Without shuffle, the single note says the options will be shuffled anyway. With shuffle,
    // each fixed choice is named instead.
    if (!shuffle)
      Report().Change("its options are shuffled, as every single-choice question's are");
    for (const std::string& text : fixed) {
      if (shuffle)
        Report().Change("'" + text + "' does not stay in its place: every option is shuffled");
    }
    Add();
  }

  void AddTextEntry(const Response& response) {
    m_draft.kind = DraftKind::Typed;
    const Scoring scoring = ReadScoring(m_item, response, Report());
    // Under map_response, the weight is the highest mapped value, or a positive upperBound, and
    // only positive keys become entries, each as value / weight. For example, "Paris" 2 and "paris
    // city" 1 give weight 2 and entries 1 and 1/2. Otherwise each correct value is accepted with a
    // whole point.
    if (scoring == Scoring::MapResponse && !response.mapped.empty()) {
      Fraction maximum;
      for (const auto& [key, value] : response.mapped) {
        if (value.numerator * maximum.denominator > maximum.numerator * value.denominator)
          maximum = value;
      }
      if (response.upperBound && response.upperBound->IsPositive()) maximum = *response.upperBound;
      if (!maximum.IsPositive()) {
        Report().notConverted = "no answer earns any points";
        return;
      }
      m_draft.weight = maximum;
      for (const auto& [key, value] : response.mapped) {
        if (value.IsPositive()) {
          m_draft.entries.push_back(
              {key, value * Fraction{maximum.denominator, maximum.numerator}, true});
        }
      }
    } else {
      for (const std::string& value : response.correct) {
        m_draft.entries.push_back({value, Fraction::Whole(1), true});
      }
    }
    if (response.caseSensitive) {
      Report().Change("letter case is not compared: 'Paris' and 'paris' are both accepted");
    }
    // This is reached with no correct values, or with a positive upperBound whose mapEntries are
    // all zero or negative.
    if (m_draft.entries.empty()) {
      Report().notConverted = MissingKey(response);
      return;
    }
    Add();
  }

  // The report index lives in m_draft.report.
  BankContent& m_bank;
  pugi::xml_node m_item;
  PictureFinder m_pictures;
  DraftQuestion m_draft;
};

// Parses the item text itself. A parse failure or a wrong root element gives the item its own
// report with notConverted set and adds no question.
void AddItem(BankContent& bank, std::string_view xml, PackageFiles* files, const std::string& path,
             const std::string& label) {
  pugi::xml_document document;
  if (std::string error = ParseXml(xml, document); !error.empty()) {
    bank.NewReport(label);
    bank.reports.back().notConverted = "its XML cannot be read: " + error;
    return;
  }
  const pugi::xml_node item = document.document_element();
  if (LocalName(item) != "assessmentItem") {
    bank.NewReport(label);
    bank.reports.back().notConverted = "it is not an assessmentItem";
    return;
  }
  QtiItem(bank, item, files, path, label).Convert();
}

// The path is added to the label so each report names the file it came from.
void AddItemFile(BankContent& bank, PackageFiles* files, const std::string& path,
                 const std::string& label) {
  if (files == nullptr) {
    bank.NewReport(label + " (" + path + ")");
    bank.reports.back().notConverted = "there are no item files to read it from";
    return;
  }
  PackageFile file = files->Read(path);
  if (!file.bytes) {
    bank.NewReport(label + " (" + path + ")");
    bank.reports.back().notConverted = file.error;
    return;
  }
  // The item's own path is passed on, so its pictures resolve beside it in the package.
  AddItem(bank, *file.bytes, files, path, label + " (" + path + ")");
}

// Reads "PT1H30M" or a number of seconds, as QTI gives a time limit.
int Seconds(std::string_view text) {
  // std::stod reads the leading number: "5400" gives 5400 and "90.5" gives 90. Text with no
  // leading number, zero or a negative value gives 0.
  double seconds = 0;
  try {
    seconds = std::stod(std::string(text));
  } catch (...) {
    return 0;
  }
  return seconds > 0 ? static_cast<int>(seconds) : 0;
}

// Parses the file into `document`; false, with the bank's error saying why, when it is not XML.
bool ParseInto(std::string_view xml, pugi::xml_document& document, BankContent& bank) {
  if (std::string error = ParseXml(xml, document); !error.empty()) {
    bank.error = "the XML cannot be read: " + error;
    return false;
  }
  return true;
}

}  // namespace

// The item is parsed here only to read its title and to fail early with bank.error; AddItem parses
// it again to convert it.
BankContent QtiReader::ReadItem(std::string_view xml, PackageFiles* files,
                                const std::string& path) {
  BankContent bank;
  pugi::xml_document document;
  if (!ParseInto(xml, document, bank)) return bank;
  bank.title = document.document_element().attribute("title").as_string();
  AddItem(bank, xml, files, path, "item 1");
  return bank;
}

BankContent QtiReader::ReadTest(std::string_view xml, PackageFiles* files,
                                const std::string& path) {
  BankContent bank;
  pugi::xml_document document;
  if (!ParseInto(xml, document, bank)) return bank;
  const pugi::xml_node test = document.document_element();
  bank.title = test.attribute("title").as_string();
  // The first timeLimits whose maxTime gives a positive number of seconds sets the limit; later
  // ones are ignored.
  for (const pugi::xml_node& limits : Descendants(test, "timeLimits")) {
    if (bank.timeLimitSeconds == 0)
      bank.timeLimitSeconds = Seconds(limits.attribute("maxTime").as_string());
  }
  // The test's notes are gathered apart and appended after all item reports, and only when there
  // are any.
  ItemReport testReport = ItemReport::ForTheTest();
  if (!Descendants(test, "selection").empty()) {
    testReport.Change("its selections are not drawn: every item is asked");
  }
  // Each ordering that shuffles adds its own note, while one is enough to shuffle the whole bank.
  for (const pugi::xml_node& ordering : Descendants(test, "ordering")) {
    if (ordering.attribute("shuffle").as_bool()) {
      bank.shuffle = true;
      testReport.Change("its shuffled sections become one shuffle of the whole test");
    }
  }
  if (!Descendants(test, "outcomeProcessing").empty()) {
    testReport.Change("its outcome processing is not run: the score is the sum of the items'");
  }
  std::size_t number = 0;
  // Items are numbered in document order, counting those that fail, so each label matches the
  // reference's position.
  for (const pugi::xml_node& reference : Descendants(test, "assessmentItemRef")) {
    const std::string label = "item " + std::to_string(++number);
    const std::optional<std::string> itemPath =
        ResolvePackagePath(path, reference.attribute("href").as_string());
    if (!itemPath) {
      bank.NewReport(label + " '" + reference.attribute("href").as_string() + "'");
      bank.reports.back().notConverted = kPathLeavesPackage;
      continue;
    }
    AddItemFile(bank, files, *itemPath, label);
  }
  if (!testReport.changes.empty()) bank.reports.push_back(std::move(testReport));
  // The error is set even though the title and test notes are already filled in.
  if (number == 0) bank.error = "the assessmentTest names no item";
  return bank;
}

// The first resource whose type starts with "imsqti_test" is read as the whole bank. Item
// resources are read one by one only when the manifest has no such test.
BankContent QtiReader::ReadPackage(std::string_view manifest, PackageFiles& files) {
  BankContent bank;
  pugi::xml_document document;
  if (std::string error = ParseXml(manifest, document); !error.empty()) {
    bank.error = "the package's imsmanifest.xml cannot be read: " + error;
    return bank;
  }
  // The item resources by their href, and the package path it names when it names one.
  std::vector<std::pair<std::string, std::optional<std::string>>> items;
  for (const pugi::xml_node& resource : Descendants(document.document_element(), "resource")) {
    const std::string_view type = resource.attribute("type").as_string();
    const std::string href = resource.attribute("href").as_string();
    // Manifest hrefs are resolved from the package root.
    const std::optional<std::string> path = ResolvePackagePath("", href);
    if (type.starts_with("imsqti_test")) {
      if (!path) {
        bank.error = "the package's test '" + href + "' lies outside the package";
        return bank;
      }
      PackageFile test = files.Read(*path);
      if (!test.bytes) {
        bank.error = "the package's test cannot be read: " + test.error;
        return bank;
      }
      // The test's bank is returned as it is, so the manifest's organization title is not used.
      return ReadTest(*test.bytes, &files, *path);
    }
    if (type.starts_with("imsqti_item")) items.emplace_back(href, path);
  }
  if (items.empty()) {
    bank.error = "the package's manifest names no QTI 2.1 test or item";
    return bank;
  }
  std::size_t number = 0;
  for (const auto& [href, path] : items) {
    const std::string label = "item " + std::to_string(++number);
    if (!path) {
      bank.NewReport(label + " '" + href + "'");
      bank.reports.back().notConverted = kPathLeavesPackage;
      continue;
    }
    AddItemFile(bank, &files, *path, label);
  }
  // The title comes from the first organization's title element. Without an organization, an empty
  // node is passed to Child.
  const std::string title =
      TextOf(Child(Descendants(document.document_element(), "organization").empty()
                       ? pugi::xml_node()
                       : Descendants(document.document_element(), "organization").front(),
                   "title"));
  bank.title = title;
  return bank;
}

}  // namespace orvane
