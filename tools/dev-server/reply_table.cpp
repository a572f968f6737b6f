#include "reply_table.h"

#include <rapidjson/document.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "game_data.h"
#include "json_text.h"

namespace devserver {

std::optional<ReplyTable> ReplyTable::loadFromDirectory(const std::string& directory,
                                                        std::string& error) {
    namespace fs = std::filesystem;
    ReplyTable table;
    std::error_code failure;
    if (!fs::is_directory(directory, failure)) {
        return table;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, failure)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        rapidjson::Document data;
        if (!readJsonFile(entry.path().string(), data, error)) {
            return std::nullopt;
        }
        const std::string stem = entry.path().stem().string();
        if (stem.ends_with(kWholeReplySuffix)) {
            // The older endpoints answer with "msg" and a capitalised "Data": the file is the
            // whole reply.
            if (!data.IsObject() || !data.HasMember("msg")) {
                error = entry.path().string() + ": a whole reply needs an object with \"msg\"";
                return std::nullopt;
            }
            table._replies[stem.substr(0, stem.size() - kWholeReplySuffix.size())] =
                jsonText(data);
        } else {
            table._replies[stem] = envelope("OK", &data);
        }
    }
    if (failure) {
        error = directory + ": " + failure.message();
        return std::nullopt;
    }
    return table;
}

namespace {

// A number standing for the session value of the text, or nothing for any other text.
std::optional<int64_t> sessionValue(std::string_view text, int64_t now, int64_t player) {
    if (text == "@player") {
        return player;
    }
    if (!text.starts_with("@now")) {
        return std::nullopt;
    }
    text.remove_prefix(4);
    if (text.empty()) {
        return now;
    }
    const char sign = text.front();
    text.remove_prefix(1);
    int64_t seconds = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if ((sign != '+' && sign != '-') || failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return sign == '+' ? now + seconds : now - seconds;
}

void replaceSessionValues(rapidjson::Value& value, int64_t now, int64_t player) {
    if (value.IsString()) {
        if (const auto number = sessionValue(value.GetString(), now, player)) {
            value.SetInt64(*number);
        }
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) {
            replaceSessionValues(element, now, player);
        }
    } else if (value.IsObject()) {
        for (auto& member : value.GetObject()) {
            replaceSessionValues(member.value, now, player);
        }
    }
}

}  // namespace

std::string ReplyTable::withSessionValues(const std::string& reply, int64_t now,
                                          const std::string& playerId) {
    rapidjson::Document document;
    if (reply.find("\"@") == std::string::npos || !parseJson(reply, document)) {
        return reply;
    }
    int64_t player = 0;
    std::from_chars(playerId.data(), playerId.data() + playerId.size(), player);
    replaceSessionValues(document, now, player);
    return jsonText(document);
}

const std::string* ReplyTable::find(const std::string& apiName) const {
    const auto reply = _replies.find(apiName);
    return reply == _replies.end() ? nullptr : &reply->second;
}

}  // namespace devserver
