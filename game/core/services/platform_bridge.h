#pragma once

#include <cstddef>
#include <string>

namespace Galdora {

// What the host activity's native methods do in the game, on the main thread: store reports
// become "in_app_purchase_event" and "sku_information_event", account reports
// "center_connection", advert and reward reports engine notifications ("adEvent",
// "adAvailable", "addGem", "addGold"). Every event is dispatched synchronously, except the
// store's purchase and consumption reports that come before their receiver (the background
// node) exists: those wait, in order, and are dispatched once it is ready.
class PlatformBridge {
  public:
    // Reports kept while no receiver is ready; the store reports any further ones again at the
    // next start, as they stay unconsumed.
    static constexpr size_t kMaxQueuedPurchaseReports = 256;

    static void purchaseCompleted(const std::string& sku, const std::string& orderId,
                                  const std::string& token);
    // The second text goes where the order id of a purchase goes; the token is empty.
    static void consumptionCompleted(const std::string& sku, const std::string& second);
    // Whether the receiver of the purchase reports listens; becoming ready dispatches the
    // reports that waited, oldest first.
    static void setPurchaseReceiverReady(bool ready);
    // Drops the waiting reports and forgets the receiver (tests).
    static void resetPurchaseReports();
    static void skuInformationResponse(const std::string& json);
    static void adEvent(int code);
    static void adAvailability(bool available);
    static void addGem(int amount);
    static void addGold(int amount);
    // A sign-in records itself in the options, tells the screens and loads the saved game when
    // the migration asked for it.
    static void onSignInFinished(bool success);
    static void onSignOutFinished(bool success);
    // data is the player id kept in the saved game: another player's id schedules the saved
    // game check; none while signed in writes the current player's id into the saved game.
    static void onGetSavedDataFinished(bool success, const std::string& data);
    static void onUpdateSavedDataFinished(bool success);
};

}  // namespace Galdora
