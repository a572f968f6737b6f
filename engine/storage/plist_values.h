#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine::plist {

// Reading the values of an XML property list's dict. Every reader gives nullopt for an absent
// value or one of another type, so a damaged file is refused rather than half read.

// The value element of `key` in a dict, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, std::string_view key);
// A finite decimal number, spaces and a leading '+' allowed.
std::optional<float> parseNumber(std::string_view text);
// An <integer>, <real> or numeric <string>.
std::optional<float> readNumber(pugi::xml_node value);
std::optional<std::string> readString(pugi::xml_node value);
// Absent means false; anything other than <true/> or <false/> is malformed.
std::optional<bool> readFlag(pugi::xml_node value);

}  // namespace engine::plist
