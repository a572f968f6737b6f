/*
 * Loads a folder of JSON files into a map from API name to finished reply text, so a lookup is a
 * plain map search. The suffix of a file's name decides whether its content is wrapped in an
 * envelope or stored as the whole reply.
 */
#include "reply_table.h"

#include <rapidjson/document.h>

#include <filesystem>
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
    // If the folder cannot be opened, the iterator equals the end and the loop is skipped; the
    // check of failure after the loop then reports it.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, failure)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        rapidjson::Document data;
        if (!readJsonFile(entry.path().string(), data, error)) {
            return std::nullopt;
        }
        // stem() drops only the last extension: "clan_map.reply.json" gives "clan_map.reply", and
        // cutting the suffix leaves the key "clan_map".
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

const std::string* ReplyTable::find(const std::string& apiName) const {
    const auto reply = _replies.find(apiName);
    return reply == _replies.end() ? nullptr : &reply->second;
}

}  // namespace devserver
