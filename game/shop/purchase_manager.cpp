/*
 * Starts real-money purchases by one of two routes and applies what was bought. startPurchase
 * resets the state of the previous purchase, then either asks the carrier service for a payment or
 * passes the sku to the prepayCheck hook. The later reports come in through purchaseCompleted,
 * which ends the wait for a carrier payment, and consumptionCompleted, which only remembers the
 * product. Goods are applied separately: shopItemPurchased changes the inventory or raises flags
 * on the user, and applyShopBuyWallet forwards a reply's wallet with its analytics labels.
 */
#include "game/shop/purchase_manager.h"

#include <rapidjson/document.h>

#include <iostream>
#include <memory>

#include "engine/runtime/clock.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"
#include "game/shop/in_touch.h"
#include "game/shop/piggy_bank_manager.h"

namespace Galdora {

namespace {

// Shown when the carrier service did not take the payment.
constexpr const char* kPaymentFailedKey = "ADD_GEM_FAILED";
// The carrier service counts in tenths of the shop's real-money unit.
constexpr double kCarrierAmountFactor = 10;

constexpr int kPurchaseManagerPiggyBankSubType = 42;
constexpr int kHealthPotionSubType = 31;
constexpr int kNamedConsumablesSubType = 30;

// Gold packages bought with gems, "purchase_gold1" to "purchase_gold3".
constexpr int64_t kFirstGoldPackageId = 30006;
constexpr int64_t kLastGoldPackageId = 30008;

// A null event means no event is tracked through this table: the health potion is recognised by
// its subtype in shopItemPurchased instead. The analytics id is used by applyShopBuyWallet.
struct ConsumableReport {
    int64_t itemId;
    const char* event;
    EGAItemId analyticsId;
};
// Consumables whose purchases analytics knows by name, in id order.
constexpr ConsumableReport kConsumables[] = {
    {30100, nullptr, EGAItemId::healthPotion},
    {30200, "consumable_2", EGAItemId::spiderNet},
    {30300, "consumable_3", EGAItemId::batrang},
    {30400, "consumable_4", EGAItemId::thunderMask},
    {30500, "consumable_5", EGAItemId::ironFist},
    {30600, "consumable_6", EGAItemId::flashLightening},
    {30700, "consumable_7", EGAItemId::jokerCards},
};

// Searches the packages ShopSystem holds at the time of the call, so a sku missing from the
// catalogue does not count as a piggy bank.
bool isPiggyBankSku(const std::string& sku) {
    for (ShopItemBase* item : ShopSystem::getInstance()->getItemsByType(ShopItemType::Package)) {
        if (item->getSubType() == kPurchaseManagerPiggyBankSubType && item->getSku() == sku) {
            return true;
        }
    }
    return false;
}

// Null for an id outside the table, which callers must check. The result points into the constant
// table and stays valid.
const ConsumableReport* consumableReport(int64_t itemId) {
    for (const ConsumableReport& report : kConsumables) {
        if (report.itemId == itemId) {
            return &report;
        }
    }
    return nullptr;
}

std::unique_ptr<PurchaseManager>& purchaseManagerInstanceSlot() {
    static std::unique_ptr<PurchaseManager> instance;
    return instance;
}

}  // namespace

PurchaseManager* PurchaseManager::getInstance() {
    auto& instance = purchaseManagerInstanceSlot();
    if (!instance) {
        instance.reset(new PurchaseManager());
    }
    return instance.get();
}

void PurchaseManager::destroyInstance() {
    purchaseManagerInstanceSlot().reset();
}

// The carrier check comes before any state is touched, so a refused start leaves the pending and
// consumed products of the running payment as they are.
void PurchaseManager::startPurchase(const std::string& sku) {
    const bool carrier = GameOptions::getInstance()->isCarrierMarket();
    if (carrier && isCarrierPaymentUnderWay()) {
        // One payment per purchase: the player would pay twice.
        std::clog << "purchase: a carrier payment is under way; the new one is refused\n";
        return;
    }
    _pendingSku = sku;
    // Without this, a consumption reported for an earlier purchase would be taken for this one's.
    _consumedSku.clear();
    UserSystem::getInstance()->purchaseDone = false;
    if (isPiggyBankSku(sku)) {
        PiggyBankManager::getInstance()->piggyBankPurchaseStarted();
    }
    if (carrier) {
        payWithCarrier(sku);
        return;
    }
    ServiceHooks::get().prepayCheck(sku);
}

// The start time is tested before it is read. The limit is 600000 ms: a payment started at 1000000
// is under way up to 1599999 and no longer at 1600000. A timeout does not clear the start time;
// the next payment overwrites it.
bool PurchaseManager::isCarrierPaymentUnderWay() const {
    return _carrierPaymentStartedAt &&
           engine::Clock::nowMillis() - *_carrierPaymentStartedAt < kCarrierPaymentTimeoutMillis;
}

// Only the first package with the sku is used. A sku that no package has asks for no payment and
// leaves the start time and the last result unchanged.
void PurchaseManager::payWithCarrier(const std::string& sku) {
    for (ShopItemBase* item : ShopSystem::getInstance()->getItemsByType(ShopItemType::Package)) {
        if (item->getSku() != sku) {
            continue;
        }
        // One payment per purchase, even when several packages sell the product.
        const double amount =
            static_cast<double>(item->getFinalPrice(Currency::RealMoney)) * kCarrierAmountFactor;
        // Set before pay is called: if the report came during the call, purchaseCompleted would
        // clear the time and it would stay cleared. Set afterwards, a finished payment would count
        // as under way.
        _carrierPaymentStartedAt = engine::Clock::nowMillis();
        _lastPaymentResult =
            InTouch::getInstance()->pay(sku.c_str(), item->getName().c_str(),
                                        item->getDescription().c_str(), amount, 1, amount);
        if (_lastPaymentResult != kPaymentStarted) {
            // A refused payment must not block the next attempt for the whole ten minutes.
            _carrierPaymentStartedAt.reset();
            CoreHooks::get().showError(GameHelpers::getLocalString(kPaymentFailedKey));
        }
        return;
    }
}

void PurchaseManager::consumePurchase(const std::string& sku) {
    if (!sku.empty()) {
        PlatformHelper::startConsumptionFlow(sku);
    }
}

void PurchaseManager::purchaseCompleted(const std::string& productId, const std::string&) {
    // Ends the wait whichever product the report names; the order id is not used.
    _carrierPaymentStartedAt.reset();
    // Paid during the break: a report after it (a purchase handed back at start) keeps that.
    PiggyBankManager* piggyBank = PiggyBankManager::getInstance();
    if (isPiggyBankSku(productId) && piggyBank->isBreaking()) {
        piggyBank->piggyBankPurchaseStarted();
    }
}

// Hands nothing out. The product is kept for getConsumedSku until the next accepted start clears
// it.
void PurchaseManager::consumptionCompleted(const std::string& productId) {
    _consumedSku = productId;
}

// The count matters to weapons and armour only. A consumable adds one use and a package raises
// flags, so both work with a count of 0.
void PurchaseManager::shopItemPurchased(ShopItemBase* item, int count) {
    if (!item) {
        return;
    }
    const int id = static_cast<int>(item->getId());
    switch (item->getType()) {
        case ShopItemType::Weapon:
            AnalyticsWrapper::trackEvent("buy_weapon");
            InventorySystem::getInstance()->addItemCount(id, count);
            break;
        case ShopItemType::Armor:
            AnalyticsWrapper::trackEvent("buy_armor");
            InventorySystem::getInstance()->addItemCount(id, count);
            break;
        case ShopItemType::Consumable: {
            AnalyticsWrapper::trackEvent("buy_consumable");
            const ConsumableReport* report = consumableReport(item->getId());
            // Each consumable tracks "buy_consumable" and at most one more event. Item 30200 of
            // subtype 30 adds "consumable_2", subtype 31 adds "consumable_1" whatever its id, and
            // a subtype 30 item outside the table adds nothing.
            if (item->getSubType() == kHealthPotionSubType) {
                AnalyticsWrapper::trackEvent("consumable_1");
            } else if (item->getSubType() == kNamedConsumablesSubType && report && report->event) {
                AnalyticsWrapper::trackEvent(report->event);
            }
            // One more use, whatever the count.
            InventorySystem::getInstance()->addRemainingCount(id, 1);
            break;
        }
        case ShopItemType::Package: {
            if (item->getSubType() == kPurchaseManagerPiggyBankSubType) {
                PiggyBankManager::getInstance()->piggyBankPurchased();
            }
            // Nothing goes into the inventory for a package. purchaseDone is the flag
            // startPurchase lowers, so this has to run after the start it answers.
            UserSystem* user = UserSystem::getInstance();
            user->resourceCollectRequested = true;
            user->purchaseDone = true;
            break;
        }
        default:
            break;
    }
}

void PurchaseManager::applyShopBuyWallet(const rapidjson::Value& data, int64_t itemId,
                                         bool trackGoldPackage) {
    UserSystem* user = UserSystem::getInstance();
    // Both ends belong to the range. Item 30007 gives 30007 - 30006 + 1, so its event is
    // "purchase_gold2". trackGoldPackage decides on that event alone; the wallet is updated either
    // way.
    if (itemId >= kFirstGoldPackageId && itemId <= kLastGoldPackageId) {
        if (trackGoldPackage) {
            AnalyticsWrapper::trackEvent("purchase_gold" +
                                         std::to_string(itemId - kFirstGoldPackageId + 1));
        }
        user->updateWallet(data, EGAItemTypes::hardCURRENCY, EGAItemId::gemConvert, true);
    } else if (const ConsumableReport* report = consumableReport(itemId)) {
        user->updateWallet(data, EGAItemTypes::consumablePURCHASE, report->analyticsId, true);
    } else {
        // Any other item still updates the wallet, with the last argument false instead of true.
        user->updateWallet(data, EGAItemTypes::hardCURRENCY, EGAItemId::gemConvert, false);
    }
}

}  // namespace Galdora
