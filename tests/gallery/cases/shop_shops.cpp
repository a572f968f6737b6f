// Gallery cases of the shops: the shop screen on its category list and on two item
// categories, the card shop with an offer, and the secret shop with its stall.
#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/shops/secret_shop_scene.h"
#include "game/shop/shops/shop_items_scene.h"
#include "game/shop/shops/shop_scene.h"
#include "support/temp_dir.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;
using namespace Galdora;

// The shops' catalogue of the unit tests: consumables, gem and gold packages (one on sale), the
// piggy bank, feather-priced weapons.
void useShopsCatalogue() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("game/shop/shops/catalogue.json"));
    rapidjson::Document catalogue;
    catalogue.Parse(text.c_str(), text.size());
    ShopSystem::getInstance()->initFromServer(catalogue);
}

// The screen of the scene, run in place of the gallery's scene.
template <typename Screen>
Screen* run(GallerySession& s, engine::Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    s.runFrames(3);
    return dynamic_cast<Screen*>(scene->getChildren().front());
}

engine::Node* shopAt(GallerySession& s, ShopCategory category) {
    useShopsCatalogue();
    return run<ShopScene>(s, ShopScene::createScene(-1, category));
}

const bool shopShopsRegistered = gallery::registerCases({
    // Six category buttons, three to a row.
    {"shop/shop_categories",
     [](GallerySession& s) { return shopAt(s, ShopCategory::CategoryList); },
     {},
     90},
    // The gem and gold packages, four to a row; the gold on sale.
    {"shop/shop_resources",
     [](GallerySession& s) { return shopAt(s, ShopCategory::Resources); },
     {},
     150},
    // The special offers: the piggy bank with its level, the gold on sale and the new
    // consumable.
    {"shop/shop_specials",
     [](GallerySession& s) { return shopAt(s, ShopCategory::SpecialOffers); },
     {},
     150,
     {"lvl"}},
    // An offer of two items: the armour with cards left to buy, the weapon sold out.
    {"shop/card_shop",
     [](GallerySession& s) -> engine::Node* {
         useShopsCatalogue();
         const int64_t now = UserSystem::getInstance()->getNowTime();
         s.http().reply(
             engine::HttpRequest::Type::GET,
             s.baseUrl() + "/shop?level=" + std::to_string(UserSystem::getInstance()->level),
             Reply::of(200, R"({"msg": "OK", "data": {"deadline": )" + std::to_string(now + 7200) +
                                R"(, "cards": {"101": [2, 100, 150, 200, 250, 0],)"
                                R"( "201": [4, 100, 150, 200, 250, 0]}}})"));
         return run<ShopItemsScene>(s, ShopItemsScene::createScene());
     }},
    // Five items for feathers (one free, so not for sale) and a closed place; the countdown.
    {"shop/secret_shop",
     [](GallerySession& s) -> engine::Node* {
         useShopsCatalogue();
         const int64_t now = UserSystem::getInstance()->getNowTime();
         s.http().reply(engine::HttpRequest::Type::GET, s.baseUrl() + "/secretshop/getitems",
                        Reply::of(200, R"({"msg": "OK", "Data": {"Items": [[211, 1], [212, 2],)"
                                       R"( [213, 4], [214, 1], [201, 1]], "NextTime": )" +
                                           std::to_string(now + 3 * 3600) + "}}"));
         return run<SecretShopScene>(s, SecretShopScene::scene());
     },
     {},
     90,
     {"lvl"}},
});

}  // namespace
