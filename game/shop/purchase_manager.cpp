#include "game/shop/purchase_manager.h"

#include <memory>

#include "game/core/app/background_node.h"
#include "game/core/data/game_options.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

namespace {

// The market whose purchases go through the carrier payment instead of the store.
constexpr const char* kCarrierMarket = "bazik";

std::unique_ptr<PurchaseManager>& instanceSlot() {
    static std::unique_ptr<PurchaseManager> instance;
    return instance;
}

}  // namespace

PurchaseManager* PurchaseManager::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new PurchaseManager());
    }
    return instance.get();
}

void PurchaseManager::destroyInstance() {
    instanceSlot().reset();
}

void PurchaseManager::startPurchase(const std::string& sku) {
    _pendingSku = sku;
    if (GameOptions::getInstance()->getMarketName() == kCarrierMarket) {
        return;
    }
    if (BackgroundNode* node = BackgroundNode::getInstance()) {
        node->prepayCheck(sku);
    }
}

void PurchaseManager::consumePurchase() {
    PlatformHelper::startConsumptionFlow(_pendingSku);
}

void PurchaseManager::purchaseCompleted(const std::string&, const std::string&) {}

void PurchaseManager::shopItemPurchased(ShopItemBase* item, int) {
    if (item && item->isOfType(ShopItemType::Package)) {
        UserSystem::getInstance()->purchaseDone = true;
    }
}

}  // namespace Galdora
