#include "game/world/world_services.h"

#include "engine/runtime/director.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/world/campaign/campaign_scene.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/dungeons/dungeon_system.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

void WorldServices::install() {
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.purgeTopBar = [] { TopBar::purge(); };
    // A bar that was never made has no warning to show; the next one checks when it is placed.
    hooks.checkChestInventoryFull = [] {
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->checkIsChestInventoryFull();
        }
    };
    hooks.updateTopBar = [] {
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->updateUI();
        }
    };
    hooks.topBarBackgroundHeight = [] {
        TopBar* bar = TopBar::getInstance();
        return bar ? bar->getBackgroundHeight() : 0.0f;
    };
    hooks.initCampaignProgress = [](const rapidjson::Value& loginData) {
        CampaignSystem::getInstance()->initCampaignProgress(loginData);
    };
    hooks.purgeCampaign = [] { CampaignSystem::getInstance()->purge(); };
    hooks.setCurrentDungeonId = [](int dungeonId) {
        DungeonSystem::getInstance()->setCurrentId(dungeonId);
    };
    hooks.purgeDungeon = [] { DungeonSystem::getInstance()->purge(); };
    FightLoaderHooks::get().currentDungeonStatus = [] {
        return static_cast<int>(DungeonSystem::getInstance()->getCurrentDungeoneStatus());
    };

    ScreenOpeners& openers = ScreenOpeners::get();
    openers.topBar.set(
        [](LayerExtension* screen, bool showShopShortcuts, bool force, bool showXpBar) {
            if (TopBar* bar = TopBar::getInstance()) {
                bar->changeParent(screen, showXpBar, force, showShopShortcuts);
            }
        });
    openers.campaignScene.set([](int unused) {
        if (engine::Scene* scene = CampaignScene::createScene(unused)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
}

}  // namespace Galdora
