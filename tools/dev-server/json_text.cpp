#include "json_text.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

namespace devserver {

namespace {

constexpr size_t kMaxJsonSize = 4 << 20;

}  // namespace

bool parseJson(std::string_view text, rapidjson::Document& document) {
    if (text.size() > kMaxJsonSize) {
        return false;
    }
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

std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace devserver
