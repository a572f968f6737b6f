#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Galdora {

class ShopItemBase;

// Starts every purchase paid with real money and hands out what a bought item gives.
//
// On store markets a start runs the game server's check through the background node, which
// then has the store sell the product, journals the store's report, confirms it with the server
// and asks this manager to consume it. On the carrier market ("bazik") the carrier service is
// asked for one payment, and no second one while it is under way; its wrapper reports a
// finished payment through the same purchase and consumption reports as the store.
class PurchaseManager {
  public:
    // What InTouch::pay answers when the carrier service took the payment request; any other
    // answer is a refusal, shown to the player.
    static constexpr int kPaymentStarted = 0;
    // How long a carrier payment counts as under way without its report.
    static constexpr int64_t kCarrierPaymentTimeoutMillis = 10 * 60 * 1000;

    static PurchaseManager* getInstance();
    // Forgets every product (tests; the game keeps the manager for the whole process).
    static void destroyInstance();

    // Starts a purchase of the store product. Clears the store-purchase-done flag, so that only
    // a report that comes after this start completes whoever waits for it.
    void startPurchase(const std::string& sku);
    // Asks the store to consume the product of a purchase the game server confirmed.
    void consumePurchase(const std::string& sku);
    // The store (or the carrier's wrapper) reported a purchase: a carrier payment is no longer
    // under way.
    void purchaseCompleted(const std::string& productId, const std::string& orderId);
    // The store consumed a confirmed purchase of the product.
    void consumptionCompleted(const std::string& productId);
    // Applies a bought item: count 1 after a purchase for gems, gold or feathers, 0 when the
    // store has consumed a real-money product. Null does nothing.
    void shopItemPurchased(ShopItemBase* item, int count);

    // The "shop_buy" reply's wallet, reported to analytics under the bought item; gold packages
    // bought in the shop also track their own "purchase_gold" event.
    static void applyShopBuyWallet(const rapidjson::Value& data, int64_t itemId,
                                   bool trackGoldPackage);

    const std::string& getPendingSku() const { return _pendingSku; }
    // The confirmed product whose consumption was reported last since the last start; empty
    // when none.
    const std::string& getConsumedSku() const { return _consumedSku; }
    // What the carrier service answered for the last payment asked for.
    int getLastPaymentResult() const { return _lastPaymentResult; }
    // A carrier payment was asked for and has neither been reported nor timed out.
    bool isCarrierPaymentUnderWay() const;

  private:
    PurchaseManager() = default;
    void payWithCarrier(const std::string& sku);

    std::string _pendingSku;
    std::string _consumedSku;
    int _lastPaymentResult = kPaymentStarted;
    // When the carrier payment under way was asked for (engine clock); none when none is.
    std::optional<int64_t> _carrierPaymentStartedAt;
};

}  // namespace Galdora
