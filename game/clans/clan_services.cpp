/*
 * Fills the game's hook and opener tables with lambdas, through which session, configuration, map
 * and screen code reach the clan system and the clan screens. The data hooks forward to the
 * GDClanSystem singleton, fetched anew at each call. The openers push the clan scene, or create a
 * panel and push it on the screen that asked; when the scene or panel cannot be made they open
 * nothing.
 */
#include "game/clans/clan_services.h"

#include <rapidjson/document.h>

#include <vector>

#include "engine/runtime/director.h"
#include "game/clans/donations/gd_clan_arsenal_panel.h"
#include "game/clans/gd_clan_scene.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/gd_join_clan_panel.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/social/global_chat.h"
#include "game/social/layer_ex_global_chat.h"
#include "game/world/map/map_hooks.h"

namespace Galdora {

void ClanServices::install() {
    using Json = rapidjson::Value;
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.setClanId = [](int64_t clanId) { GDClanSystem::getInstance()->setClanId(clanId); };
    hooks.purgeClan = [] { GDClanSystem::getInstance()->purge(); };
    hooks.clanDonateTypes = [] {
        std::vector<int> rarities;
        // The rarities cross the hook as plain ints, in the order the clan system gives them.
        for (const CardRarity rarity : GDClanSystem::getInstance()->getDonateType()) {
            rarities.push_back(static_cast<int>(rarity));
        }
        return rarities;
    };
    CoreHooks& core = CoreHooks::get();
    core.initClanLevelXp = [](const Json& levels) {
        GDClanSystem::getInstance()->initClanLevelXp(levels);
    };
    core.initClanDonationDetail = [](const Json& config) {
        GDClanSystem::getInstance()->initClanDonationDetail(config);
    };

    MapHooks& map = MapHooks::get();
    map.clanId = [] { return GDClanSystem::getInstance()->getClanId(); };
    map.ownClanWarStatus = [] {
        // Without a detail of the own clan the map gets status 0, and the null pointer is not
        // followed.
        const auto* own = GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
        return own ? own->getData()->getClanWarStatus() : 0;
    };

    ScreenOpeners& openers = ScreenOpeners::get();
    openers.clanScene.set([] {
        if (engine::Scene* scene = GDClanScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.joinClanPanel.set([](LayerExtension* screen, int64_t clanId) {
        if (!screen) {
            return;
        }
        // The chat that asks is the screen itself or the chat of a chat host.
        GlobalChat* chat = dynamic_cast<GlobalChat*>(screen);
        // A screen that is itself a chat wins, and a host is asked only otherwise. For a screen
        // that is neither, chat stays null and the panel is created with that.
        if (const auto* host = dynamic_cast<LayerExGlobalChat*>(screen); host && !chat) {
            chat = host->getGlobalChat();
        }
        if (GDJoinClanPanel* panel = GDJoinClanPanel::create(clanId, chat)) {
            screen->pushPopup(panel);
        }
    });
    openers.clanArsenalPanel.set([](LayerExtension* screen, std::function<void()> onClose) {
        GDClanArsenalPanel* panel = GDClanArsenalPanel::create();
        if (!panel) {
            return;
        }
        if (onClose) {
            panel->setOnExitCallback(std::move(onClose));
        }
        screen->pushPopup(panel);
    });
}

}  // namespace Galdora
