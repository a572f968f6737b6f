#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

namespace Galdora {

class ShopItemBase;

// Starts every purchase paid with real money and hands out what a bought item gives.
//
// On store markets a start runs the game server's check through the background node, which
// then has the store sell the product, confirms it with the server and asks this manager to
// consume it. On the carrier market ("bazik") the carrier service is asked for one payment; its
// wrapper reports a finished payment through the same purchase and consumption reports as the
// store. The product consumed is the one the store reported and the server confirmed, never
// simply the last one started.
class PurchaseManager {
  public:
    // What InTouch::pay answers when the carrier service took the payment request; any other
    // answer is a refusal, shown to the player.
    static constexpr int kPaymentStarted = 0;

    static PurchaseManager* getInstance();
    // Forgets every product (tests; the game keeps the manager for the whole process).
    static void destroyInstance();

    // Starts a purchase of the store product. Clears the store-purchase-done flag, so that only
    // a report that comes after this start completes whoever waits for it.
    void startPurchase(const std::string& sku);
    // Asks the store to consume the product of the purchase the store reported last; nothing
    // when no reported purchase waits for its consumption.
    void consumePurchase();
    // The store reported a purchase: it is the one the next consumption consumes.
    void purchaseCompleted(const std::string& productId, const std::string& orderId);
    // The store reported a consumption: the reported purchase of that product is finished; a
    // consumption of any other product is not this manager's.
    void consumptionCompleted(const std::string& productId);
    // Applies a bought item: count 1 after a purchase for gems, gold or feathers, 0 when the
    // store has consumed a real-money product. Null does nothing.
    void shopItemPurchased(ShopItemBase* item, int count);

    // The "shop_buy" reply's wallet, reported to analytics under the bought item; gold packages
    // bought in the shop also track their own "purchase_gold" event.
    static void applyShopBuyWallet(const rapidjson::Value& data, int64_t itemId,
                                   bool trackGoldPackage);

    const std::string& getPendingSku() const { return _pendingSku; }
    // The product of the purchase reported and not yet consumed; empty when none.
    const std::string& getReportedSku() const { return _reportedSku; }
    // The confirmed product whose consumption was reported last since the last start; empty
    // when none.
    const std::string& getConsumedSku() const { return _consumedSku; }
    // What the carrier service answered for the last payment asked for.
    int getLastPaymentResult() const { return _lastPaymentResult; }

  private:
    PurchaseManager() = default;
    void payWithCarrier(const std::string& sku);

    std::string _pendingSku;
    std::string _reportedSku;
    std::string _reportedOrderId;
    std::string _consumedSku;
    int _lastPaymentResult = kPaymentStarted;
};

}  // namespace Galdora
