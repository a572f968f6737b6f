#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/storage/file_utils.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/parser_helper.h"
#include "support/temp_dir.h"

namespace fight_test {

// The server configuration of the game fixtures with the fight rules' values of
// tests/fixtures/game/fight/rules_config.json (3 % dodge and 3 % critical chance at agility 20,
// seven backgrounds) and the members of the overrides object; false when a fixture does not read.
inline bool loadFightRulesConfig(const std::string& overridesText = "{}") {
    const auto read = [](const std::string& relative, rapidjson::Document& document) {
        return Galdora::ParserHelper::parseDocument(
            engine::FileUtils::getInstance()->getStringFromFile(
                testing_support::fixturePath(relative)),
            document);
    };
    rapidjson::Document reply;
    rapidjson::Document rules;
    rapidjson::Document overrides;
    if (!read("game/base_info_config.json", reply) ||
        !read("game/fight/rules_config.json", rules) || !reply.IsObject() ||
        !reply.HasMember("config") || !rules.IsObject() ||
        !Galdora::ParserHelper::parseDocument(overridesText, overrides) || !overrides.IsObject()) {
        return false;
    }
    rapidjson::Value& config = reply["config"];
    auto& allocator = reply.GetAllocator();
    for (const rapidjson::Document* source : {&rules, &overrides}) {
        for (const auto& member : source->GetObject()) {
            config.RemoveMember(member.name);
            config.AddMember(rapidjson::Value(member.name, allocator),
                             rapidjson::Value(member.value, allocator), allocator);
        }
    }
    return Galdora::GameConfigs::getInstance()->initFromServer(reply);
}

}  // namespace fight_test
