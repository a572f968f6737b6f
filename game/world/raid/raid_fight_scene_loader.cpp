/*
 * Takes the player from choosing a rooster to the raid fight. A press on the fight button passes
 * the weapon check, hides the controls and sends the begin request; the reply is then read in a
 * fixed order, ending with the fight id. That id is kept in the loader because the fight screen is
 * made later, in goToFightScene, and needs it. RaidSystem and RoosterSystem carry the rest of the
 * reply, so they must be filled before the opponent is shown. A begin reply that cannot be used
 * closes the screen.
 */
#include "game/world/raid/raid_fight_scene_loader.h"

#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/equip_request.h"
#include "game/roosters/rooster_system.h"
#include "game/world/raid/raid_fight_scene.h"
#include "game/world/raid/raid_system.h"

namespace Galdora {

engine::Scene* RaidFightSceneLoader::createScene() {
    engine::Scene* scene = engine::Scene::create();
    RaidFightSceneLoader* loader = create();
    if (!scene || !loader) {
        return nullptr;
    }
    scene->addChild(loader);
    return scene;
}

RaidFightSceneLoader* RaidFightSceneLoader::create() {
    return engine::createRef(new RaidFightSceneLoader(), [](RaidFightSceneLoader* loader) {
        // The id is 0 because the server gives the fight's id only in the begin reply.
        return loader->init(GameType::Raid, 0);
    });
}

bool RaidFightSceneLoader::init(GameType gameType, int64_t id) {
    if (!FightSceneLoader::init(gameType, id)) {
        return false;
    }
    checkFightButton();
    return true;
}

bool RaidFightSceneLoader::checkRoosterHasTwoWeapon() const {
    const RoosterData* rooster = getShownRooster();
    return rooster && rooster->getAllocatedItem(RoosterItemSlot::FirstWeapon) &&
           rooster->getAllocatedItem(RoosterItemSlot::SecondWeapon);
}

void RaidFightSceneLoader::checkFightButton() {
    // The panel may be null, for instance when the screen has no controls yet; the lit state is
    // then left alone.
    if (InventoryBottomPanel* panel = getBottomPanel()) {
        panel->setFightButtonBright(checkRoosterHasTwoWeapon());
    }
}

void RaidFightSceneLoader::showTwoWeaponsMessage() const {
    CoreHooks::get().showError(GameHelpers::getLocalString(kTwoWeaponsKey));
}

void RaidFightSceneLoader::roosterCallback(int race) {
    // The base handles the choice first, so the check reads the rooster it leaves shown.
    FightSceneLoader::roosterCallback(race);
    checkFightButton();
}

void RaidFightSceneLoader::onFightButtonClickCallback() {
    // Also without a chosen rooster: the controls stay and the player learns what is missing.
    if (!checkRoosterHasTwoWeapon()) {
        showTwoWeaponsMessage();
        return;
    }
    sendFightBeginRequest();
}

void RaidFightSceneLoader::sendFightBeginRequest() {
    const RoosterData* rooster = getShownRooster();
    if (!rooster) {
        return;
    }
    // Checked again here because this public override can be reached without the button's
    // callback.
    if (!checkRoosterHasTwoWeapon()) {
        showTwoWeaponsMessage();
        return;
    }
    // Hidden after both checks, so a refused start keeps the controls usable.
    hideUI();
    _roosterId = rooster->getId();
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("raidId", RaidSystem::getRaidID(), allocator);
    body.AddMember("roosterId", static_cast<int64_t>(_roosterId), allocator);
    sendRequest(kBeginRequest, body, true, kEmptyPath);
}

void RaidFightSceneLoader::sendRequestSuccedded(const std::string& apiName,
                                                const rapidjson::Value& reply) {
    if (apiName != kBeginRequest) {
        // "game_equip" and the rest are the base's; the lit button follows the items.
        FightSceneLoader::sendRequestSuccedded(apiName, reply);
        if (apiName == EquipRequest::kApiName) {
            checkFightButton();
        }
        return;
    }
    // Skips FightSceneLoader's handling on purpose: the begin reply is read by readBeginReply, not
    // by the general fight entry.
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (!readBeginReply(reply)) {
        pop();
    }
}

bool RaidFightSceneLoader::readBeginReply(const rapidjson::Value& reply) {
    if (!reply.IsObject() || !reply.HasMember("data") || reply["data"].IsNull()) {
        return false;
    }
    const rapidjson::Value& data = reply["data"];
    RaidSystem* raid = RaidSystem::getInstance();
    // The order matters: raid->init must run before the guardians are counted, and the player's
    // rooster is read last. A failure in a later step leaves what the earlier ones stored.
    if (!data.IsObject() || !raid->init(data) || raid->getGuardianCount() == 0 ||
        !data.HasMember("rooster") ||
        !RoosterSystem::getInstance()->initPlayerRoostersData(data["rooster"])) {
        return false;
    }
    const auto fightId = ParserHelper::tryGetValueByKey<long long>(data, "fightId");
    if (!fightId) {
        return false;
    }
    // Stored before the roosters are announced as ready, since goToFightScene passes it on.
    _raidFightId = *fightId;
    fightRoostersReady();
    showOpponent();
    return true;
}

void RaidFightSceneLoader::showOpponent() {
    if (!getBackground()) {
        return;
    }
    if (RoosterData* guardian = RaidSystem::getInstance()->getFirstRooster()) {
        showOpponentRooster(guardian);
    }
}

void RaidFightSceneLoader::goToFightScene() {
    if (engine::Scene* scene = RaidFightScene::createScene(_raidFightId)) {
        engine::Director::getInstance()->replaceScene(scene);
        return;
    }
    // A fight that cannot be made must not leave the player on a finished entry.
    pop();
}

}  // namespace Galdora
