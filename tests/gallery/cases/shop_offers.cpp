// Gallery cases of the easter-egg game (first visit with its explanation, the tray, the price
// question), the piggy-bank offer in its three faces, the piggy-bank presentation and the
// one-time offer.
#include <rapidjson/document.h>

#include <string>

#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "gallery/gallery.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/easter_egg/easter_egg_next_popup.h"
#include "game/shop/easter_egg/easter_egg_scene.h"
#include "game/shop/offers/one_time_offer.h"
#include "game/shop/offers/piggy_bank_offer_popup.h"
#include "game/shop/offers/piggy_bank_presentation.h"
#include "game/shop/piggy_bank_manager.h"
#include "support/temp_dir.h"

namespace {

using gallery::GallerySession;
using namespace Galdora;

// The offers' catalogue of the shop's unit tests, with the store's prices of the piggy bank
// and the chest offer.
void useOffersCatalogue() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("game/shop/offers/catalogue.json"));
    rapidjson::Document catalogue;
    catalogue.Parse(text.c_str(), text.size());
    ShopSystem::getInstance()->initFromServer(catalogue);
    for (const char* sku : {"piggy_bank", "offer_1"}) {
        PlatformBridge::skuInformationResponse(
            std::string(R"({"productId":")") + sku +
            R"(","price":"$4.99","price_amount_micros":4990000,"price_currency_code":"USD"})");
    }
}

// The easter-egg game in place of the gallery's scene; explained = the first visit is over.
EasterEggScene* runGame(GallerySession& s, bool explained) {
    engine::KeyValueStore::getInstance()->setBoolForKey(
        std::string(EasterEggScene::kTutorialFlagPrefix) + UserSystem::getInstance()->playerIdText,
        explained);
    engine::Scene* scene = EasterEggScene::scene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    s.runFrames(3);
    return dynamic_cast<EasterEggScene*>(scene->getChildren().front());
}

// The piggy bank of level 1 (10 gems, an hour of break) holding gems; breaking when full.
void holdPiggyBank(int gems) {
    rapidjson::Document levels;
    levels.Parse(R"({"piggyBankInfo": {"1": [10, 60]}})");
    rapidjson::Document bank;
    bank.Parse((R"({"piggyBank": [1, )" + std::to_string(gems) + ", 0]}").c_str());
    PiggyBankManager* piggy = PiggyBankManager::getInstance();
    piggy->initConfig(levels);
    piggy->initFromServer(bank);
    if (gems >= 10) {
        piggy->startBreaking();
    }
}

engine::Node* piggyOffer(GallerySession& s, int gems, bool broken) {
    useOffersCatalogue();
    holdPiggyBank(gems);
    engine::KeyValueStore::getInstance()->setBoolForKey(PiggyBankManager::kBrokenKey, broken);
    return s.pushPopup(PiggyBankOfferPopup::create());
}

const bool shopOffersRegistered = gallery::registerCases({
    // The first visit: the tray of six eggs under the explanation.
    {"shop/easter_egg_first_visit",
     [](GallerySession& s) -> engine::Node* { return runGame(s, false); }},
    // The six eggs grown in, the guide beside them.
    {"shop/easter_egg_game",
     [](GallerySession& s) -> engine::Node* { return runGame(s, true); },
     {},
     90},
    // The question before the first turn: its gem price, yes and no.
    {"shop/easter_egg_price",
     [](GallerySession& s) -> engine::Node* {
         EasterEggScene* game = runGame(s, true);
         EasterEggNextPopup* popup = EasterEggNextPopup::create(0);
         if (!game || !popup) {
             return nullptr;
         }
         game->pushPopup(popup);
         return popup;
     }},
    // The filling bank: level, gems of the cap, the buy button.
    {"shop/piggy_offer_filling",
     [](GallerySession& s) -> engine::Node* { return piggyOffer(s, 4, false); }},
    // The full bank while it breaks: the one-time-offer header and the countdown.
    {"shop/piggy_offer_full",
     [](GallerySession& s) -> engine::Node* { return piggyOffer(s, 10, true); }},
    // The bank broke unbought.
    {"shop/piggy_offer_broken",
     [](GallerySession& s) -> engine::Node* { return piggyOffer(s, 0, true); }},
    // Gems dropping into the bank in the corner.
    {"shop/piggy_presentation",
     [](GallerySession& s) -> engine::Node* {
         holdPiggyBank(2);
         PiggyBankPresentation* presentation = PiggyBankPresentation::create(3);
         if (!presentation) {
             return nullptr;
         }
         s.screen()->pushOverlay(presentation);
         return presentation;
     }},
    // The one-time offer: its chest, gems, gold and silver feathers, worth, countdown, price.
    {"shop/one_time_offer",
     [](GallerySession& s) -> engine::Node* {
         useOffersCatalogue();
         const int64_t expiry = UserSystem::getInstance()->getNowTime() + 5400;
         rapidjson::Document login;
         login.Parse((R"({"offer": {"chest": {"id": 90, "type": 2, "level": 2, "breakTime": 0,)"
                      R"( "totalCard": 8, "playerXp": 30, "secToOpen": 3600, "gemRange": [1, 4],)"
                      R"( "goldRange": [50, 90], "rarityFixed": [3]}, "expiry": )" +
                      std::to_string(expiry) + R"(, "id": 30040}})")
                         .c_str());
         ChestSystem::getInstance()->initSpecialOfferChest(login);
         return s.pushPopup(OneTimeOffer::create());
     }},
});

}  // namespace
