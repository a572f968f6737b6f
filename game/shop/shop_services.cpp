#include "game/shop/shop_services.h"

#include <rapidjson/document.h>

#include <functional>

#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/shop/chest_system.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/quest_system.h"

namespace Galdora {

void ShopServices::install() {
    using Json = rapidjson::Value;
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.initChests = [](const Json& data) { ChestSystem::getInstance()->initFromServer(data); };
    hooks.initSpecialOfferChest = [](const Json& data) {
        ChestSystem::getInstance()->initSpecialOfferChest(data);
    };
    hooks.setDailyLoginInfo = [](const Json& data) {
        DailyLoginSystem::getInstance()->setDailyLoginInfo(data);
    };
    hooks.initPiggyBank = [](const Json& data) {
        PiggyBankManager::getInstance()->initFromServer(data);
    };
    hooks.purgeChests = [] { ChestSystem::getInstance()->purge(); };
    hooks.purgeDailyLogin = [] { DailyLoginSystem::getInstance()->purge(); };
    hooks.purgePiggyBank = [] { PiggyBankManager::getInstance()->purge(); };
    hooks.purgeQuests = [] { QuestSystem::getInstance()->purge(); };
    hooks.purgeLiveOps = [] { LiveOpsSystem::getInstance()->purge(); };
    RequestHooks::get().updateQuestData = [](const Json& data) {
        QuestSystem::getInstance()->updateData(data);
    };
    ScreenOpeners::get().pleaseBuyPopup.set([](LayerExtension* screen, int type,
                                               std::function<void(engine::Ref*)> done,
                                               engine::Ref* sender) {
        // The opener's action runs as a touch released on its sender.
        engine::ui::Widget::TouchCallback doneAction;
        if (done) {
            doneAction = [done = std::move(done)](engine::Ref* target,
                                                  engine::ui::Widget::TouchEventType) {
                done(target);
            };
        }
        PleaseBuyPopup* popup = PleaseBuyPopup::create(static_cast<PleaseBuyPopupType>(type),
                                                       std::move(doneAction), sender);
        if (screen && popup) {
            screen->pushPopup(popup);
        }
    });
}

}  // namespace Galdora
