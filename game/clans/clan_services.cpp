#include "game/clans/clan_services.h"

#include <rapidjson/document.h>

#include <vector>

#include "game/clans/donations/gd_clan_arsenal_panel.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/world/map/map_hooks.h"

namespace Galdora {

void ClanServices::install() {
    using Json = rapidjson::Value;
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.setClanId = [](int64_t clanId) { GDClanSystem::getInstance()->setClanId(clanId); };
    hooks.purgeClan = [] { GDClanSystem::getInstance()->purge(); };
    hooks.clanDonateTypes = [] {
        std::vector<int> rarities;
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
        const auto* own = GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
        return own ? own->getData()->getClanWarStatus() : 0;
    };

    ScreenOpeners::get().clanArsenalPanel.set(
        [](LayerExtension* screen, std::function<void()> onClose) {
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
