#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/storage/file_utils.h"
#include "game/fight/fight_rules_config.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "support/temp_dir.h"

namespace gallery {

// The classic fight's catalogue, its server values and its rooster skeletons with their attack
// animations (tests/fixtures/game/fight/art) in front of the gallery's own; false when the
// fight's server values do not load.
inline bool useFightArtFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(testing_support::fixturePath("game/fight/art"), true);
    if (!fight_test::loadFightRulesConfig()) {
        return false;
    }
    const std::string catalogue =
        files->getStringFromFile(testing_support::fixturePath("game/fight/base_info.json"));
    rapidjson::Document reply;
    reply.Parse(catalogue.c_str(), catalogue.size());
    Galdora::ShopSystem::getInstance()->initFromServer(reply);
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    if (!roosters->getBodyPartsData()) {
        roosters->init();
    }
    for (Galdora::Race race = 1; race <= 4; ++race) {
        roosters->loadSkeletonData(race);
    }
    return true;
}

}  // namespace gallery
