#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Other systems' XML arrives with and without namespace prefixes ("qti:choiceInteraction"), so
// elements are found by their local name. Walks over a tree are bounded in depth, so a hostile
// file nested a million deep costs a bounded stack.

inline constexpr int kMaxXmlDepth = 100;

/// The element's name without its prefix.
std::string_view LocalName(const pugi::xml_node& node);
/// The first child element of that local name, or an empty node.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view name);
/// The child elements of that local name, in order.
std::vector<pugi::xml_node> Children(const pugi::xml_node& node, std::string_view name);
/// The descendant elements of that local name, in document order, no deeper than kMaxXmlDepth.
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, std::string_view name);
/// The text an element holds, trimmed: its "text" child's for Moodle's elements, otherwise its
/// own character data.
std::string TextOf(const pugi::xml_node& node);
/// Reads an XML text into `document`, or says why it cannot: "line 3: mismatched end tag".
std::string ParseXml(std::string_view text, pugi::xml_document& document);

}  // namespace orvane
