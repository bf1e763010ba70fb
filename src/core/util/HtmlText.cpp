/*
 * Converts between HTML and plain text. HtmlToPlainText drops tags, skips script and style bodies,
 * decodes a few named references and numeric ones up to 255, and folds whitespace into single
 * blanks. PlainTextToHtml escapes the five special characters and turns each line end into
 * "<br/>".
 */
#include "core/util/HtmlText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace orvane {

namespace {

bool IsSpace(char character) {
  return std::isspace(static_cast<unsigned char>(character)) != 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The prefix must be given in lower case; only the text side is folded.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

/// Where the element whose opening tag ends before `from` closes: just past "</name ...>", or the
/// end of the text when it never closes.
std::size_t SkipElementBody(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find('<', from); at != std::string_view::npos;
       at = html.find('<', at + 1)) {
    const std::string_view rest = html.substr(at + 1);
    // The first "</" followed by the name, in any letter case, ends the body; other tags inside it
    // are passed over.
    if (!rest.empty() && rest[0] == '/' && StartsWithNoCase(rest.substr(1), name)) {
      const std::size_t end = html.find('>', at);
      return end == std::string_view::npos ? html.size() : end + 1;
    }
  }
  return html.size();
}

/// The character a reference at the start of text stands for, and its length; length 0 when
/// it is not one this reads.
std::pair<char, std::size_t> ReadReference(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, char>, 7> kNamed{{
      {"&amp;", '&'},
      {"&lt;", '<'},
      {"&gt;", '>'},
      {"&quot;", '"'},
      {"&apos;", '\''},
      {"&nbsp;", ' '},
      {"&#39;", '\''},
  }};
  for (const auto& [name, character] : kNamed) {
    if (StartsWithNoCase(text, name)) return {character, name.size()};
  }
  if (text.size() < 4 || text[1] != '#') return {0, 0};
  const std::size_t semicolon = text.find(';');
  if (semicolon > 8) return {0, 0};  // no semicolon (npos) included
  const bool hex = text[2] == 'x' || text[2] == 'X';
  // The semicolon may be at most at offset 8. For example, "&#233;" has its semicolon at 5 and
  // digits "233", giving the byte 233 and a length of 6.
  const std::string_view digits = text.substr(hex ? 3 : 2, semicolon - (hex ? 3 : 2));
  unsigned value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
  // Empty or partly numeric digits, code 0 and values above 255 are rejected, and the "&" is then
  // copied as text.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
      value == 0 || value > 255) {
    return {0, 0};
  }
  return {static_cast<char>(value), semicolon + 1};
}

}  // namespace

std::string HtmlToPlainText(std::string_view html) {
  std::string text;
  bool pendingSpace = false;
  // Whitespace only sets a pending blank that the next visible character writes, so leading and
  // trailing space vanish and runs become one blank.
  auto append = [&](char character) {
    if (IsSpace(character)) {
      pendingSpace = !text.empty();
      return;
    }
    if (pendingSpace) text += ' ';
    pendingSpace = false;
    text += character;
  };
  std::size_t at = 0;
  while (at < html.size()) {
    const char character = html[at];
    if (character == '<') {
      const std::size_t end = html.find('>', at);
      // A "<" with no ">" after it is ordinary text.
      if (end == std::string_view::npos) {
        append(character);
        ++at;
        continue;
      }
      const std::string_view tag = html.substr(at + 1);
      // A tag separates words the way the page shows them ("a<br>b" reads "a b").
      append(' ');
      at = end + 1;
      for (const std::string_view hidden :
           {std::string_view("script"), std::string_view("style")}) {
        // The element's body is skipped up to its closing tag, so script and style text never
        // shows.
        if (StartsWithNoCase(tag, hidden)) at = SkipElementBody(html, at, hidden);
      }
      continue;
    }
    if (character == '&') {
      const auto [decoded, length] = ReadReference(html.substr(at));
      if (length > 0) {
        // A decoded "&nbsp;" becomes a pending blank like other whitespace, and a decoded "<" is
        // not read as a tag.
        append(decoded);
        at += length;
        continue;
      }
    }
    append(character);
    ++at;
  }
  return text;
}

std::string PlainTextToHtml(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      case '\r':
        // CR LF is one line end.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        html += "<br/>";
        break;
      case '\n':
        html += "<br/>";
        break;
      default:
        html += c;
    }
  }
  return html;
}

}  // namespace orvane
