#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// Parses outside input: iteratively, with a size limit. False (document unusable) on any error.
bool parseJson(std::string_view text, rapidjson::Document& document);
// Reads and parses a whole file; false with `error` set when it cannot.
bool readJsonFile(const std::string& path, rapidjson::Document& document, std::string& error);
// A member an object must have, with its type test (&rapidjson::Value::IsString, ...).
struct RequiredMember {
    const char* key;
    bool (rapidjson::Value::*isType)() const;
};
// The key of the first member the object lacks or holds with another type; nullopt when it has
// them all. A value that is not an object lacks the first.
std::optional<std::string> missingMember(const rapidjson::Value& object,
                                         const std::vector<RequiredMember>& members);

// An integer member of an object within [low, high]; nullopt when the value is not an object,
// or the member is missing, not an integer or outside.
std::optional<int64_t> integerMember(const rapidjson::Value& object, const char* key, int64_t low,
                                     int64_t high);
// A text member of an object; nullopt when the value is not an object or the member is missing
// or not a string.
std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key);

// Compact JSON text of a value.
std::string jsonText(const rapidjson::Value& value);

}  // namespace devserver
