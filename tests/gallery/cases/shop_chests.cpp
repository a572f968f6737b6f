#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/chests/chest_open_confirm_popup.h"
#include "game/shop/chests/chest_opening_popup.h"
#include "game/shop/chests/chest_scene.h"
#include "game/shop/chests/chest_visual.h"
#include "game/shop/chests/shop_chests_scene.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

// The slots of the gallery fixture: a locked chest, one opening for another hour, a ready one
// and one of a type without a look of its own.
void holdChests(GallerySession& s) {
    rapidjson::Document file = s.fixture("shop/chests.json");
    rapidjson::Value& list = file["slots"]["chests"];
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    list[1]["breakTime"].SetInt64(now + 3600);
    list[2]["breakTime"].SetInt64(now - 1);
    Galdora::ChestSystem::getInstance()->initFromServer(file["slots"]);
}

// The chest screen of the fixture's slots, run in place of the gallery's scene.
Galdora::ChestScene* runSlots(GallerySession& s) {
    holdChests(s);
    engine::Scene* scene = Galdora::ChestScene::createScene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    s.runFrames(3);
    return dynamic_cast<Galdora::ChestScene*>(scene->getChildren().front());
}

// The confirmation popup of the chest in the slot, pushed on the chest screen.
engine::Node* confirmPopup(GallerySession& s, size_t slot) {
    Galdora::ChestScene* screen = runSlots(s);
    if (!screen || !screen->getSlotPositions()[slot].visual) {
        return nullptr;
    }
    const Galdora::Chest* chest = Galdora::ChestSystem::getInstance()->getChestById(
        screen->getSlotPositions()[slot].visual->getChestId());
    auto* popup = Galdora::ChestOpenConfirmPopup::create(screen, chest);
    if (popup) {
        screen->pushPopup(popup);
    }
    return popup;
}

// The chest shop with the fixture's list answered.
Galdora::ShopChestsScene* runShop(GallerySession& s) {
    rapidjson::Document file = s.fixture("shop/chests.json");
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    file["shop"].Accept(writer);
    const int level = Galdora::UserSystem::getInstance()->level;
    s.http().reply(engine::HttpRequest::Type::GET,
                   s.baseUrl() + "/shop/chest?level=" + std::to_string(level),
                   Reply::of(200, text.GetString()));
    engine::Scene* scene = Galdora::ShopChestsScene::createScene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    s.runFrames(3);
    return dynamic_cast<Galdora::ShopChestsScene*>(scene->getChildren().front());
}

const bool shopChestsRegistered = gallery::registerCases({
    // Four chests in the first row: to start, opening with its timer and price, ready, and
    // an unknown type in the very common look.
    {"shop/chest_slots", [](GallerySession& s) -> engine::Node* { return runSlots(s); }, {}, 150},
    // A locked chest: its full opening time, what it holds at least, the start button.
    {"shop/chest_confirm_locked",
     [](GallerySession& s) -> engine::Node* { return confirmPopup(s, 0); }},
    // A locked chest while another opens: the button finishes the other one, with the note.
    {"shop/chest_confirm_other_opening",
     [](GallerySession& s) -> engine::Node* { return confirmPopup(s, 3); }},
    // The opening chest itself: the remaining time and the open-now price.
    {"shop/chest_confirm_opening",
     [](GallerySession& s) -> engine::Node* { return confirmPopup(s, 1); }},
    // The chests on sale, three to a row.
    {"shop/chest_shop", [](GallerySession& s) -> engine::Node* { return runShop(s); }},
    // A chest for sale: the buy button with its gem price.
    {"shop/chest_confirm_shop",
     [](GallerySession& s) -> engine::Node* {
         Galdora::ShopChestsScene* shop = runShop(s);
         if (!shop || shop->getChests().empty()) {
             return nullptr;
         }
         auto* popup = Galdora::ChestOpenConfirmPopup::create(shop, shop->getChests()[0].get());
         if (popup) {
             shop->pushPopup(popup);
         }
         return popup;
     }},
    // The opening show after the chest opened: the first card out, flipped and filled.
    {"shop/chest_opening",
     [](GallerySession& s) -> engine::Node* {
         rapidjson::Document file = s.fixture("shop/chests.json");
         auto* popup = Galdora::ChestOpeningPopup::create(file["opening"], Galdora::ChestType{2}, -1);
         return s.pushPopup(popup);
     },
     {},
     150},
});

}  // namespace
