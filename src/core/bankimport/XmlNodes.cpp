/*
 * Finds elements of a pugixml tree by local name, so prefixed and unprefixed markup read alike,
 * and turns a failed parse into a one-line message. Child and Children look only at direct element
 * children. Descendants walks the whole subtree with its own stack and stops kMaxXmlDepth levels
 * below the start node. TextOf prefers a "text" child's content over the element's own, and
 * ParseXml reports a failure with a line number counted from the parser's offset.
 */
#include "core/bankimport/XmlNodes.h"

#include <algorithm>
#include <utility>

namespace orvane {
namespace {

// Strips spaces, tabs and line breaks from both ends, and a text of only those becomes empty. Once
// a first character is found, find_last_not_of cannot fail, so the length is at least one.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

}  // namespace

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  // Only the first colon splits, so "a:b:c" gives "b:c".
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node child : node.children()) {
    // Text, comment and other non-element nodes are skipped even when their name would match.
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) found.push_back(child);
  }
  return found;
}

std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> found;
  // An explicit stack of (node, depth), children pushed in reverse so they come out in order.
  std::vector<std::pair<pugi::xml_node, int>> stack{{node, 0}};
  while (!stack.empty()) {
    auto [current, depth] = stack.back();
    stack.pop_back();
    // Depth 0 is the start node itself, which is never reported, even when its own name matches.
    if (depth > 0 && current.type() == pugi::node_element && LocalName(current) == name) {
      found.push_back(current);
    }
    // A node at the limit is still checked, but its children are not queued, so nothing deeper
    // than kMaxXmlDepth is found.
    if (depth >= kMaxXmlDepth) continue;
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : current.children()) {
      if (child.type() == pugi::node_element) children.push_back(child);
    }
    // Pushing in reverse makes the first child the next one popped, which gives document order:
    // for <a><b><c/></b><d/></a> started at a, the visits are b, c, then d.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      stack.push_back({*child, depth + 1});
    }
  }
  return found;
}

std::string TextOf(const pugi::xml_node& node) {
  // A "text" child wins even when the element also holds character data of its own.
  if (const pugi::xml_node text = Child(node, "text")) return Trimmed(text.text().get());
  return Trimmed(node.text().get());
}

namespace {

// The tag around the reader's stopping place ("</question>"), or empty.
std::string TagAt(std::string_view text, std::size_t offset) {
  // Searches backwards from the offset for the nearest '<', then forwards for its '>'. A span
  // longer than 80 characters yields no tag, so the message never quotes a long stretch.
  const std::size_t open = text.rfind('<', std::min(offset, text.size() - 1));
  if (open == std::string_view::npos) return {};
  const std::size_t close = text.find('>', open);
  if (close == std::string_view::npos || close - open > 80) return {};
  return std::string(text.substr(open, close - open + 1));
}

// What is wrong, in the author's words, and how to mend it.
std::string ParseProblem(const pugi::xml_parse_result& result, std::string_view text,
                         std::size_t offset) {
  switch (result.status) {
    case pugi::status_end_element_mismatch: {
      const std::string tag = TagAt(text, offset);
      return "the end tag " + (tag.empty() ? std::string() : "'" + tag + "' ") +
             "does not close the element open there: an element opened before it is not closed";
    }
    case pugi::status_unrecognized_tag:
      return "a '<' begins no tag: write a '<' in a text as &lt;";
    case pugi::status_bad_attribute:
      return "an attribute cannot be read: write it as name=\"value\"";
    case pugi::status_no_document_element:
      return "it holds no XML element";
    default:
      return std::string(result.description()) + ": mend the XML there";
  }
}

}  // namespace

std::string ParseXml(std::string_view text, pugi::xml_document& document) {
  // Entities a document type defines are not expanded (pugixml reads none), so no entity can
  // grow the text or reach outside it.
  const pugi::xml_parse_result result =
      document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  if (result) return {};
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  const auto line = std::ranges::count(before, '\n') + 1;
  return "line " + std::to_string(line) + ": " + ParseProblem(result, text, offset);
}

}  // namespace orvane
