/*
 * Turns outside text and files into rapidjson documents and reads single members out of them
 * without trusting their shape. Both ways in meet in parseJson, so one size limit and one set of
 * parse flags hold for files and raw text alike; the member readers report a wrong type the same
 * way as an absent key.
 */
#include "json_text.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

namespace devserver {

namespace {

// In bytes: 4 << 20 is 4,194,304, and a text of exactly that length is still parsed.
constexpr size_t kMaxJsonSize = 4 << 20;

}  // namespace

bool parseJson(std::string_view text, rapidjson::Document& document) {
    if (text.size() > kMaxJsonSize) {
        return false;
    }
    // The iterative parser keeps its nesting on the heap, so deeply nested input cannot exhaust
    // the call stack; the encoding flag turns malformed UTF-8 into a parse error.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        text.data(), text.size());
    return !document.HasParseError();
}

bool readJsonFile(const std::string& path, rapidjson::Document& document, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parseJson(text.str(), document)) {
        error = path + " is not valid JSON";
        return false;
    }
    return true;
}

std::optional<std::string> missingMember(const rapidjson::Value& object,
                                         const std::vector<RequiredMember>& members) {
    for (const RequiredMember& member : members) {
        // Tested inside the loop, so an empty member list gives nullopt even for a value that is
        // not an object.
        if (!object.IsObject()) {
            return member.key;
        }
        const auto found = object.FindMember(member.key);
        if (found == object.MemberEnd() || !(found->value.*member.isType)()) {
            return member.key;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> integerMember(const rapidjson::Value& object, const char* key, int64_t low,
                                     int64_t high) {
    if (!object.IsObject()) {
        return std::nullopt;
    }
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsInt64()) {
        return std::nullopt;
    }
    const int64_t value = found->value.GetInt64();
    return value < low || value > high ? std::nullopt : std::optional<int64_t>(value);
}

std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return std::nullopt;
    }
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) {
        return std::nullopt;
    }
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace devserver
