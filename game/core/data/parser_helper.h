#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Galdora {

// Typed readers for parsed JSON. They check the JSON type of what they read and throw
// std::invalid_argument with one of four fixed messages:
//   "json: key <key>not found", "json: member data type mismatch",
//   "json: argument is not an array", "json: index out of range".
// Result types: const rapidjson::Value& (an object or an array, a reference into the
// document), int, long long, bool, float, double, std::string, std::string_view (a view into
// the document, for text copied or compared at once). Strings end at their first zero
// character. Integer results take a number's
// integer value: a fraction is cut toward zero, and a value outside the result's range is a
// type mismatch. A value that is not an object has no members.
class ParserHelper {
  public:
    using Json = rapidjson::Value;

    // Largest text parseDocument accepts unless told otherwise.
    static constexpr size_t kMaxDocumentBytes = 8u << 20;

    // Deepest nesting of objects and arrays parseDocument accepts.
    static constexpr size_t kMaxDocumentDepth = 256;

    // Parses outside input (replies, stored and downloaded files), refused above maxBytes or
    // nested deeper than kMaxDocumentDepth (so it cannot exhaust the stack). False leaves
    // document unspecified.
    static bool parseDocument(std::string_view text, rapidjson::Document& document,
                              size_t maxBytes = kMaxDocumentBytes);
    // The compact JSON text of value; nullopt when the writer refuses a value (a number that
    // parsed to infinity): it stops there, and the cut text must not be used.
    static std::optional<std::string> compactText(const Json& value);

    // The member key of object read as T; key missing, then type, are checked in that order.
    template <class T>
    static T getValueByKey(const Json& object, const std::string& key);
    // value read as T.
    template <class T>
    static T getValue(const Json& value);
    // Element index of array read as T; checks: not an array, index out of range, type.
    template <class T>
    static T getArrayItem(const Json& array, unsigned index);
    // The element as int or long long, or defaultValue on any failure; never throws.
    template <class T>
    static T tryGetArrayItem(const Json& array, unsigned index, T defaultValue);
    // The member read as T, or nullopt when it is missing or of another type; never throws.
    // For values that have a default of their own.
    template <class T>
    static std::optional<T> tryGetValueByKey(const Json& object, const std::string& key);
    // The member read as T, or defaultValue when it is missing or of another type; never throws.
    template <class T>
    static T tryGetValueByKey(const Json& object, const std::string& key, T defaultValue) {
        return tryGetValueByKey<T>(object, key).value_or(std::move(defaultValue));
    }

    // The member key of object, of any type; throws when it is missing.
    static const Json& getMember(const Json& object, const std::string& key);
    // The member key of object (the first of that name), or null when it is missing or object
    // is not an object; never throws. One lookup where "has it" and "read it" would be two.
    static const Json* findMember(const Json& object, std::string_view key);
    // value itself; throws "json: argument is not an array" for anything but an array.
    static const Json& getArray(const Json& value);
    // value itself; throws the type mismatch for anything but an object.
    static const Json& getObject(const Json& value);

    // Element count of an array; 0 for any other value.
    static unsigned getArraySize(const Json& value);
    // True when object has the member and it is not null.
    static bool memberValid(const Json& object, const std::string& key);
};

}  // namespace Galdora
