// Gallery cases of the purchase screens: the purchase confirmation popup in its layouts, the
// not-enough-currency popup for gold and for gems, shop cells with their looks and the
// category buttons, and the price button.
#include <rapidjson/document.h>

#include <string>

#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/confirm_purchase_popup.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/purchase_button.h"
#include "support/temp_dir.h"

namespace {

using gallery::GalleryCase;
using gallery::GallerySession;
using namespace Galdora;

// The purchase catalogue of the shop's unit tests: gear, a consumable, gem, gold and piggy-bank
// packages, with the store's details of two gem packages.
void usePurchaseCatalogue() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("game/shop/purchases/catalogue.json"));
    rapidjson::Document catalogue;
    catalogue.Parse(text.c_str(), text.size());
    ShopSystem::getInstance()->initFromServer(catalogue);
    for (const char* sku : {"gems_1", "gems_2"}) {
        PlatformBridge::skuInformationResponse(
            std::string(R"({"productId":")") + sku +
            R"(","price":"$4.99","price_amount_micros":4990000,"price_currency_code":"USD"})");
    }
    UserSystem* user = UserSystem::getInstance();
    user->gems = 50;
    user->gold = 300;
    user->goldFeathers = 8;
}

ShopItemBase* catalogueItem(int id) {
    return ShopSystem::getInstance()->getItemById(id);
}

GalleryCase confirmCase(const char* name, int itemId, int mode, bool withRooster) {
    return {name, [=](GallerySession& session) -> engine::Node* {
                usePurchaseCatalogue();
                // The shop that opens the popup has its sheet loaded (the sale badge).
                PopupParts::loadSheets({"ShopScene"});
                if (withRooster) {
                    // The player's rooster wears the item: its skeleton and art.
                    engine::FileUtils::getInstance()->addSearchPath(
                        testing_support::fixturePath("game/roosters/art"));
                    RoosterSystem* roosters = RoosterSystem::getInstance();
                    if (!roosters->getBodyPartsData()) {
                        roosters->init();
                    }
                    const RoosterData* current = roosters->getCurrentRoosterData();
                    if (current) {
                        roosters->loadSkeletonData(current->getRace());
                    }
                }
                return session.pushPopup(ConfirmPurchasePopup::create(catalogueItem(itemId), mode));
            }};
}

GalleryCase pleaseBuyCase(const char* name, PleaseBuyPopupType type) {
    return {name, [=](GallerySession& session) -> engine::Node* {
                usePurchaseCatalogue();
                return session.pushPopup(PleaseBuyPopup::create(type, nullptr));
            }};
}

// Four cards in a row: on sale, priced in gems only, too high a level, and a store price not
// known yet.
engine::Node* buildItemCells(GallerySession& session) {
    usePurchaseCatalogue();
    UserSystem::getInstance()->level = 2;
    PopupParts::loadSheets({"ShopScene", "ConfirmPurchaseScene"});
    LayerExtension* screen = session.screen();
    const int items[] = {201, 30006, 30200, 30003};
    for (int column = 0; column < 4; ++column) {
        CustomShopCell* cell = CustomShopCell::create();
        if (!cell) {
            return nullptr;
        }
        cell->updateItem(catalogueItem(items[column]), column);
        cell->setPosition(engine::Vec2(60, 60));
        screen->addChild(cell);
    }
    return screen;
}

// A row of the category list: chests with their dot (a new weapon), the special offers and
// the easter eggs counting down.
engine::Node* buildCategoryCells(GallerySession& session) {
    usePurchaseCatalogue();
    UserSystem* user = UserSystem::getInstance();
    user->easterEggNextTime = user->getNowTime() + 3725;
    PopupParts::loadSheets({"ShopScene"});
    LayerExtension* screen = session.screen();
    const int categories[] = {CustomShopCell::kChestsCategory, CustomShopCell::kOffersCategory,
                              CustomShopCell::kEasterEggCategory};
    for (int column = 0; column < 3; ++column) {
        CustomShopCell* cell = CustomShopCell::create();
        if (!cell) {
            return nullptr;
        }
        cell->updateCategory(categories[column], column);
        cell->setPosition(engine::Vec2(50, 100));
        screen->addChild(cell);
    }
    return screen;
}

// Price buttons: short and long, with and without a title, one with a title above it.
engine::Node* buildPriceButtons(GallerySession& session) {
    PopupParts::loadSheets({"ConfirmPurchaseScene"});
    LayerExtension* screen = session.screen();
    struct Shown {
        Currency currency;
        int price;
        const char* title;
        bool shortPicture;
        engine::Vec2 at;
    };
    const Shown buttons[] = {
        {Currency::Gold, 12500, "", true, engine::Vec2(120, 200)},
        {Currency::Gem, 30, "", true, engine::Vec2(240, 200)},
        {Currency::RealMoney, 1000, "", false, engine::Vec2(360, 200)},
        {Currency::Gem, 45, "Repair", false, engine::Vec2(180, 100)},
    };
    for (const Shown& shown : buttons) {
        PurchaseButton* button = PurchaseButton::create(shown.currency, shown.price, shown.title,
                                                        -1, shown.shortPicture);
        if (!button) {
            return nullptr;
        }
        button->setPosition(shown.at);
        screen->addChild(button);
        if (shown.title[0] != '\0') {
            button->setTopTitle("Open now", 10, engine::Color3B::WHITE);
        }
    }
    return screen;
}

const bool shopPurchasesRegistered = gallery::registerCases({
    confirmCase("shop/confirm_purchase_popup_weapon", 201, ConfirmPurchasePopup::AllCurrencies,
                true),
    confirmCase("shop/confirm_purchase_popup_race_unavailable", 202,
                ConfirmPurchasePopup::AllCurrencies, false),
    confirmCase("shop/confirm_purchase_popup_consumable", 30200,
                ConfirmPurchasePopup::AllCurrencies, false),
    confirmCase("shop/confirm_purchase_popup_gem_package", 30002,
                ConfirmPurchasePopup::AllCurrencies, false),
    confirmCase("shop/confirm_purchase_popup_feather", 203, ConfirmPurchasePopup::GoldFeatherOnly,
                false),
    pleaseBuyCase("shop/please_buy_popup_gold", PleaseBuyPopupType::GoldMissing),
    pleaseBuyCase("shop/please_buy_popup_gems", PleaseBuyPopupType::GemsMissing),
    // The cards show "lvl" as it stands; the fight's screens have it as a key too.
    GalleryCase{"shop/custom_shop_cell_items", buildItemCells, {}, 40, {"lvl"}},
    GalleryCase{"shop/custom_shop_cell_categories", buildCategoryCells, {}, 40},
    GalleryCase{"shop/purchase_button", buildPriceButtons, {}, 40},
});

}  // namespace
