// Gallery cases of the fight entry: the arena with its league badge and online button, the
// online mode with the rooster ticks, the campaign and the dungeon kinds, and the rooster choice
// column in the gym's simple mode.
#include <rapidjson/document.h>

#include <string>

#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "gallery/gallery.h"
#include "game/core/data/game_configs.h"
#include "game/fight/loader/fight_loader_choose_rooster.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/fight/loader/fight_scene_loader.h"
#include "game/roosters/rooster_system.h"
#include "support/temp_dir.h"

namespace {

using Galdora::FightSceneLoader;
using Galdora::GameType;
using gallery::GalleryCase;
using gallery::GallerySession;

// The fight entry's art and the rooster art after the gallery's own, the race skeletons, a
// third rooster of the player's, and the server's online-fight switch open.
void useLoaderArt() {
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(testing_support::fixturePath("game/fight/loader"));
    files->addSearchPath(testing_support::fixturePath("game/roosters/art"));
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    if (!roosters->getBodyPartsData()) {
        roosters->init();
    }
    for (Galdora::Race race = 1; race <= 4; ++race) {
        roosters->loadSkeletonData(race);
    }
    if (!roosters->getRoosterDataByRace(3)) {
        rapidjson::Document rooster;
        rooster.Parse(R"({"roosterRace": 3, "id": 77, "name": "Jade", "levelInfo": [6, 0],
                          "stats": [90, 9, 8, 7], "equipment": [0, 0, 0, 0, 0, 301],
                          "train": [0, 0, 0, 0, 5, 0]})");
        roosters->addUserRoostersData(rooster);
    }
    roosters->setCurrentRooster(77);

    rapidjson::Document reply;
    const std::string config = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("game/base_info_config.json"));
    reply.Parse(config.c_str());
    rapidjson::Value open(rapidjson::kArrayType);
    for (int i = 0; i < 41; ++i) {
        open.PushBack(1, reply.GetAllocator());
    }
    reply["config"]["gameAccessVersion"] = open;
    Galdora::GameConfigs::getInstance()->initFromServer(reply);
    Galdora::FightLoaderHooks::get().leagueStanding = [] {
        return Galdora::FightLoaderHooks::LeagueStanding{3, 1250, 14};
    };
}

// With the fixture art the bottom panel's item row reaches past the right edge at the
// panel's place; the row is the panel's own and is checked in the rooster widgets' cases.
constexpr const char* kItemRowName = "bottomPanelItemRow";

engine::Node* addLoader(GallerySession& session, FightSceneLoader* loader) {
    if (loader) {
        session.scene()->addChild(loader);
        if (engine::Node* row = loader->getBottomPanel()->getItemRow()) {
            row->setName(kItemRowName);
        }
    }
    return loader;
}

GalleryCase loaderCase(const char* name, GameType gameType, int64_t id) {
    return {name,
            [gameType, id](GallerySession& session) {
                useLoaderArt();
                return addLoader(session, FightSceneLoader::create(gameType, id));
            },
            {kItemRowName},
            40};
}

engine::Node* buildOnlineMode(GallerySession& session) {
    useLoaderArt();
    engine::KeyValueStore::getInstance()->setIntegerForKey(
        Galdora::FightLoaderChooseRooster::kOnlineRoostersKey, 32);
    FightSceneLoader* loader = FightSceneLoader::create(GameType::Arena, 0);
    if (!addLoader(session, loader) || !loader->getOnlineButton()) {
        return nullptr;
    }
    loader->toggleOnlineMode();
    return loader->getGameType() == GameType::Online ? loader : nullptr;
}

engine::Node* buildDungeon(GallerySession& session) {
    useLoaderArt();
    return addLoader(session, FightSceneLoader::createDungeonMode(4, 2));
}

engine::Node* buildSimpleChooser(GallerySession& session) {
    useLoaderArt();
    auto* chooser = Galdora::FightLoaderChooseRooster::create(nullptr, false);
    if (chooser) {
        chooser->setPosition(engine::Vec2(40, 140));
        chooser->setSelectedGlow(3);
        session.scene()->addChild(chooser);
    }
    return chooser;
}

const bool fightLoaderRegistered = gallery::registerCases({
    loaderCase("fight/fight_scene_loader_arena", GameType::Arena, 0),
    GalleryCase{"fight/fight_scene_loader_online", buildOnlineMode, {kItemRowName}, 40},
    loaderCase("fight/fight_scene_loader_campaign", GameType::Campaign, 8801),
    GalleryCase{"fight/fight_scene_loader_dungeon", buildDungeon, {kItemRowName}, 40},
    GalleryCase{"fight/fight_loader_choose_rooster_simple", buildSimpleChooser, {}, 40},
});

}  // namespace
