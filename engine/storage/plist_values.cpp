/*
 * Looks up a key's value in a plist dict as the sibling after its key element, then converts it
 * according to its element name. An absent value arrives as an empty node with an empty name, so
 * the number and string readers refuse it while readFlag answers false.
 */
#include "engine/storage/plist_values.h"

#include <charconv>
#include <cmath>

namespace engine::plist {

// With duplicate keys the first one wins.
pugi::xml_node dictValue(pugi::xml_node dict, std::string_view key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (key == k.text().get()) {
            return k.next_sibling();
        }
    }
    return {};
}

std::optional<float> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must consume the whole text, so "12px" is refused. The finite check is needed
    // because from_chars accepts "inf" and "nan".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> readNumber(pugi::xml_node value) {
    std::string_view type = value.name();
    if (type != "integer" && type != "real" && type != "string") {
        return std::nullopt;
    }
    return parseNumber(value.text().get());
}

std::optional<std::string> readString(pugi::xml_node value) {
    if (std::string_view(value.name()) != "string") {
        return std::nullopt;
    }
    return std::string(value.text().get());
}

std::optional<bool> readFlag(pugi::xml_node value) {
    if (!value) {
        return false;
    }
    std::string_view type = value.name();
    if (type == "true" || type == "false") {
        return type == "true";
    }
    return std::nullopt;
}

}  // namespace engine::plist
