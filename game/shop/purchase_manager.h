#pragma once

#include <string>

namespace Galdora {

class ShopItemBase;

// Starts purchases paid with real money and hands out what a bought item gives. A stand-in
// until the shop subsystem brings the manager: it keeps the product of the last purchase
// started, runs the game server's check through the background node, asks the store to consume
// that product, and a bought package marks the purchase done; other goods are not handed out
// yet and the carrier payment of the "bazik" market is not made.
class PurchaseManager {
  public:
    static PurchaseManager* getInstance();
    // Forgets the pending product (tests).
    static void destroyInstance();

    void startPurchase(const std::string& sku);
    // Asks the store to consume the product of the last purchase started.
    void consumePurchase();
    // The store reported a purchase.
    void purchaseCompleted(const std::string& productId, const std::string& orderId);
    // Applies a bought item; count 0 for a real-money product the store has consumed.
    void shopItemPurchased(ShopItemBase* item, int count);

    const std::string& getPendingSku() const { return _pendingSku; }

  private:
    PurchaseManager() = default;

    std::string _pendingSku;
};

}  // namespace Galdora
