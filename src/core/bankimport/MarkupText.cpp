/*
 * Reads HTML fragments by scanning the text rather than parsing it. A tag starts at a "<", TagName
 * reads its name, and TagEnd finds its end, ignoring any ">" inside a quoted attribute value.
 * MarkupToPlainText walks the text once. It writes a vertical-tab marker where a block tag stood
 * and a space for any other tag, and it decodes character references. CollapseSpaces then folds
 * the runs of white space into single spaces or line breaks. HasRichMarkup and TakeImages scan the
 * same tags by name. TakeImages copies the text between "img" tags and collects their "src"
 * values.
 */
#include "core/bankimport/MarkupText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "core/util/UnicodeText.h"

namespace orvane {
namespace {

char LowerAscii(char character) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

// The lower-case name of the tag that starts at `open` (just after "<"), without a leading "/".
std::string TagName(std::string_view html, std::size_t open) {
  // A name stops at the first character other than a letter, digit, ":" or "-". So "<br/>" gives
  // "br", while "<!-- x -->" or "< p>" give an empty name.
  std::size_t position = open;
  if (position < html.size() && html[position] == '/') ++position;
  std::string name;
  while (position < html.size() && (std::isalnum(static_cast<unsigned char>(html[position])) ||
                                    html[position] == ':' || html[position] == '-')) {
    name += LowerAscii(html[position++]);
  }
  return name;
}

// The end of the tag that starts at `open` (the position after its ">"), or the end of the text.
std::size_t TagEnd(std::string_view html, std::size_t open) {
  // A quote opened inside the tag is tracked until it closes. A quote that never closes carries
  // the tag to the end of the text.
  char quote = 0;
  for (std::size_t position = open; position < html.size(); ++position) {
    const char character = html[position];
    if (quote != 0) {
      if (character == quote) quote = 0;
    } else if (character == '"' || character == '\'') {
      quote = character;
    } else if (character == '>') {
      return position + 1;
    }
  }
  return html.size();
}

// "nbsp" reads as an ordinary space, so CollapseSpaces folds it like any other white space. Names
// are compared case-sensitively.
constexpr std::array<std::pair<std::string_view, char32_t>, 10> kNamedReferences{{
    {"amp", '&'},
    {"lt", '<'},
    {"gt", '>'},
    {"quot", '"'},
    {"apos", '\''},
    {"nbsp", ' '},
    {"pi", 0x03C0},
    {"le", 0x2264},
    {"ge", 0x2265},
    {"ne", 0x2260},
}};

// Reads the character reference at `position` (at its "&"); none when there is none there.
bool ReadReference(std::string_view html, std::size_t& position, std::string& out) {
  // The ";" must be within 10 characters of the "&". In "a & b; c" the name " b" is unknown, so
  // false is returned, and the caller keeps the "&" as plain text.
  const std::size_t semicolon = html.find(';', position);
  if (semicolon == std::string_view::npos || semicolon - position > 10) return false;
  const std::string_view name = html.substr(position + 1, semicolon - position - 1);
  char32_t codePoint = 0;
  // For example, "&#960;" and "&#x3C0;" both give U+03C0. "&#x;" (no digits), "&#12a;" (trailing
  // characters) and "&#0;" are refused. "&#;" is too short for this branch and fails as an unknown
  // name.
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (error != std::errc() || end != digits.data() + digits.size() || value == 0) return false;
    codePoint = value;
  } else {
    bool known = false;
    for (const auto& [reference, character] : kNamedReferences) {
      if (reference == name) {
        codePoint = character;
        known = true;
      }
    }
    if (!known) return false;
  }
  AppendUtf8(out, codePoint);
  // The position moves past the ";" only on success. On failure it stays at the "&", and the
  // caller copies that character.
  position = semicolon + 1;
  return true;
}

// Where markup breaks a line; a line break in the HTML's source is only white space.
constexpr char kBreak = '\v';

// The break marker counts as white space, so it joins the run it stands in and is folded with it.
bool IsSpace(char character) {
  return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
         character == kBreak;
}

// Every run of white space made one space, or one line break when the markup put one in it;
// none at either end.
std::string CollapseSpaces(std::string_view text) {
  // For example, "\va\v \vb\v" (from "<p>a</p> <p>b</p>") becomes "a\nb". The leading run is
  // dropped because nothing has been written yet. The middle run holds a break, so it gives one
  // "\n". The trailing run is never flushed.
  std::string out;
  bool pendingSpace = false;
  bool pendingBreak = false;
  for (char character : text) {
    if (IsSpace(character)) {
      pendingSpace = !out.empty();
      // One marker anywhere in a run turns the whole run into a single "\n", however many spaces
      // or markers it holds.
      pendingBreak = pendingBreak || (character == kBreak && !out.empty());
      continue;
    }
    if (pendingBreak) {
      out += '\n';
    } else if (pendingSpace) {
      out += ' ';
    }
    pendingSpace = pendingBreak = false;
    out += character;
  }
  return out;
}

}  // namespace

std::string MarkupToPlainText(std::string_view html) {
  std::string text;
  for (std::size_t position = 0; position < html.size();) {
    const char character = html[position];
    // Any "<", even one with no name after it, starts a tag that runs to the next ">" outside
    // quotes, or to the end of the text.
    if (character == '<') {
      const std::string name = TagName(html, position + 1);
      // TagName reads no "/" into a name, so a named tag has a character after its "<".
      std::size_t end = TagEnd(html, position);
      if ((name == "script" || name == "style") && html[position + 1] != '/') {
        // Everything up to and including the next closing tag of any name is skipped. With no "</"
        // after the tag, the rest of the text is skipped.
        const std::size_t close = html.find("</", end);
        end = close == std::string_view::npos ? html.size() : TagEnd(html, close);
      }
      // Paragraphs and line breaks stay line breaks; other tags only part words.
      const bool breaks = name == "p" || name == "br" || name == "div" || name == "li" ||
                          name == "tr" || name == "h1" || name == "h2" || name == "h3";
      // Closing tags give the same result as opening ones, because TagName drops the "/". So
      // "a</li><li>b" becomes "a\nb".
      text += breaks ? kBreak : ' ';
      position = end;
    } else if (character == '&' && ReadReference(html, position, text)) {
      continue;
    } else {
      text += character;
      ++position;
    }
  }
  return CollapseSpaces(text);
}

bool HasRichMarkup(std::string_view html) {
  for (std::size_t open = html.find('<'); open != std::string_view::npos;
       open = html.find('<', open + 1)) {
    const std::string name = TagName(html, open + 1);
    // A "<" with no name, as in "a < b" or a comment, is not counted as markup.
    if (name.empty()) continue;
    const std::string_view tag = html.substr(open, TagEnd(html, open) - open);
    // A closing tag counts under its name, so "</b>" alone is rich. A "div" or "span" is plain
    // only if "style" and "class" appear nowhere in the tag's text, even inside a value: '<span
    // title="class">' counts as rich.
    const bool plain =
        name == "p" || name == "br" ||
        ((name == "div" || name == "span") && tag.find("style") == std::string_view::npos &&
         tag.find("class") == std::string_view::npos);
    if (!plain) return true;
  }
  return false;
}

MarkupWithoutImages TakeImages(std::string_view html) {
  MarkupWithoutImages result;
  std::size_t copied = 0;
  for (std::size_t open = html.find('<'); open != std::string_view::npos;
       open = html.find('<', open + 1)) {
    // TagName drops the "/", so "</img>" would also be named "img". The check on the next
    // character skips it.
    if (TagName(html, open + 1) != "img" || html[open + 1] == '/') continue;
    const std::size_t end = TagEnd(html, open);
    const std::string_view tag = html.substr(open, end - open);
    // Lower-casing maps each byte to one byte, so positions found in the lowered copy also index
    // the original tag. The value is read from the original so its case is kept.
    std::string lowered;
    for (char character : tag) lowered += LowerAscii(character);
    std::string source;
    // An occurrence of "src" not followed by "=" (after optional white space) is passed over, as
    // in "srcset". The first one that is followed by "=" gives the value.
    for (std::size_t at = lowered.find("src"); at != std::string::npos;
         at = lowered.find("src", at + 3)) {
      std::size_t value = at + 3;
      while (value < tag.size() && IsSpace(tag[value])) ++value;
      if (value >= tag.size() || tag[value] != '=') continue;
      ++value;
      while (value < tag.size() && IsSpace(tag[value])) ++value;
      if (value >= tag.size()) break;
      const char quote = tag[value];
      const bool quoted = quote == '"' || quote == '\'';
      const std::size_t start = quoted ? value + 1 : value;
      std::size_t stop = start;
      // A quoted value ends at its matching quote or at the end of the tag. An unquoted one ends
      // at white space, ">" or "/". For example, '<IMG SRC = "a.png">' gives "a.png".
      while (stop < tag.size() &&
             (quoted ? tag[stop] != quote
                     : !IsSpace(tag[stop]) && tag[stop] != '>' && tag[stop] != '/')) {
        ++stop;
      }
      source = std::string(tag.substr(start, stop - start));
      break;
    }
    // The text before the tag is copied and the tag itself is dropped. A source is pushed even
    // when empty, so "sources" holds exactly one entry per removed "img" element.
    result.html.append(html.substr(copied, open - copied));
    copied = end;
    result.sources.push_back(std::move(source));
  }
  // This appends whatever follows the last image, or the whole fragment when there was none.
  result.html.append(html.substr(std::min(copied, html.size())));
  return result;
}

}  // namespace orvane
