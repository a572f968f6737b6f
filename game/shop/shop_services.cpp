/*
 * Fills the function tables through which the rest of the game reaches the shop, so that callers
 * need neither the shop's systems nor its screen classes. Server data and purges go through
 * ServiceHooks, quest updates through RequestHooks, and screens through ScreenOpeners. Scene
 * openers push onto the director, while popup openers push onto the screen they are given. An
 * opener whose scene or popup cannot be created does nothing.
 */
#include "game/shop/shop_services.h"

#include <rapidjson/document.h>

#include <functional>

#include "engine/runtime/director.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/shop/chest_system.h"
#include "game/shop/chests/chest_opening_popup.h"
#include "game/shop/chests/chest_scene.h"
#include "game/shop/chests/shop_chests_scene.h"
#include "game/shop/claims/daily_login_panel.h"
#include "game/shop/claims/live_ops_popup.h"
#include "game/shop/claims/quest_panel.h"
#include "game/shop/claims/treasury_panel.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/easter_egg/easter_egg_scene.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/offers/one_time_offer.h"
#include "game/shop/offers/piggy_bank_offer_popup.h"
#include "game/shop/offers/piggy_bank_presentation.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/quest_system.h"
#include "game/shop/shops/secret_shop_scene.h"
#include "game/shop/shops/shop_items_scene.h"
#include "game/shop/shops/shop_scene.h"

namespace Galdora {

void ShopServices::install() {
    using Json = rapidjson::Value;
    ServiceHooks& hooks = ServiceHooks::get();
    // Each hook asks for its system when it is called, not when it is installed, so installing
    // creates none of these systems and no pointer to one is kept.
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
    // The purges are separate hooks, one for each system, so a system added here with data of its
    // own player needs its own purge as well.
    hooks.purgeChests = [] { ChestSystem::getInstance()->purge(); };
    hooks.purgeDailyLogin = [] { DailyLoginSystem::getInstance()->purge(); };
    hooks.purgePiggyBank = [] { PiggyBankManager::getInstance()->purge(); };
    hooks.purgeQuests = [] { QuestSystem::getInstance()->purge(); };
    hooks.purgeLiveOps = [] { LiveOpsSystem::getInstance()->purge(); };
    ScreenOpeners& openers = ScreenOpeners::get();
    openers.chestScene.set([] {
        if (engine::Scene* scene = ChestScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    // The chest type arrives as a plain int and becomes the enum only here, so the caller must
    // pass the value of a ChestType.
    openers.chestOpeningScene.set([](const Json& data, int type, int chestId) {
        if (engine::Scene* scene =
                ChestOpeningPopup::createScene(data, static_cast<ChestType>(type), chestId)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.shopChestsScene.set([] {
        if (engine::Scene* scene = ShopChestsScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    // The screen has to exist for this opener and the next two: they use it as soon as their panel
    // is made.
    openers.dailyLoginPanel.set([](LayerExtension* screen) {
        if (auto* panel = DailyLoginPanel::create()) {
            screen->pushPopup(panel);
        }
    });
    openers.questPanel.set([](LayerExtension* screen) {
        if (auto* panel = QuestPanel::create()) {
            screen->pushPopup(panel);
        }
    });
    openers.liveOpsPopup.set([](LayerExtension* screen) {
        // This popup also receives the screen at creation, besides being pushed onto it.
        if (auto* popup = LiveOpsPopup::create(screen)) {
            screen->pushPopup(popup);
        }
    });
    openers.treasuryPanel.set([](LayerExtension* screen, int tab) {
        // The tab is checked before the cast, with both ends included, so a number outside the
        // range opens nothing instead of becoming a tab that does not exist.
        if (screen && tab >= TREASURY_CLAN_EVENT && tab <= TREASURY_TOURNAMENT) {
            if (auto* panel = TreasuryPanel::create(static_cast<TreasuryTab>(tab))) {
                screen->pushPopup(panel);
            }
        }
    });
    // Item id and category are passed on unchecked. The secret shop's plus buttons, for example,
    // call this with -1 and the Resources category.
    openers.shopScene.set([](int itemId, int category) {
        if (engine::Scene* scene =
                ShopScene::createScene(itemId, static_cast<ShopCategory>(category))) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.shopItemsScene.set([] {
        if (engine::Scene* scene = ShopItemsScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.secretShopScene.set([] {
        if (engine::Scene* scene = SecretShopScene::scene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    RequestHooks::get().updateQuestData = [](const Json& data) {
        QuestSystem::getInstance()->updateData(data);
    };
    openers.pleaseBuyPopup.set([](LayerExtension* screen, int type,
                                  std::function<void(engine::Ref*)> done, engine::Ref* sender) {
        // The opener's action runs as a touch released on its sender.
        engine::ui::Widget::TouchCallback doneAction;
        // An empty function must not be wrapped: the wrapper itself would count as set, and
        // calling it would throw std::bad_function_call. Left empty, doneAction still tells the
        // popup that there is no action.
        if (done) {
            // The function is moved into the wrapper, which therefore owns it for as long as the
            // popup keeps the callback. The touch type is dropped, so done runs on whichever event
            // the popup reports.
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
    openers.easterEggScene.set([] {
        if (engine::Scene* scene = EasterEggScene::scene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.piggyBankOfferPopup.set([](LayerExtension* screen) {
        // The popup is created first and the screen tested afterwards; both must be non-null
        // before anything is pushed.
        if (auto* popup = PiggyBankOfferPopup::create(); screen && popup) {
            screen->pushPopup(popup);
        }
    });
    openers.oneTimeOffer.set([](LayerExtension* screen) {
        if (auto* popup = OneTimeOffer::create(); screen && popup) {
            screen->pushPopup(popup);
        }
    });
    openers.piggyBankPresentation.set([](LayerExtension* screen, int gems) {
        if (auto* presentation = PiggyBankPresentation::create(gems); screen && presentation) {
            // Unlike the popups above, the presentation is pushed as an overlay.
            screen->pushOverlay(presentation);
        }
    });
}

}  // namespace Galdora
