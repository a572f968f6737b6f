#pragma once

#include <string>

namespace Galdora {

// The library's calls into the host activity's link class. A host without the class or the
// method gives the default: empty text, false, nothing done.
class PlatformHelper {
  public:
    // The device id that the login and the request layer send, by the options' "udid" value:
    // "auto" gives the platform's id in the flavour-1 edition (the local id when it has none)
    // and the local id otherwise; "random" a new GUID on every call; any other value itself.
    static std::string getUDID();
    // The id kept under "udid"; made from a new GUID, stored and flushed, when there is none.
    static std::string getLocalUDID();

    static std::string getUDIDByPlatform();
    // A new globally unique id text.
    static std::string getGUID();
    static std::string getDeviceInfo();
    static std::string getCurrentLanguage();
    static bool isConnectedToCenter();

    static void openMailIntent(const std::string& address, const std::string& message);
    static void updatePushServiceTags(const std::string& name, const std::string& value);
    // The host's own rewarded advert; price is the least reward the server grants for it. The
    // outcome comes back as the "adEvent" notification.
    static void showAd(int price);
    static void beginPurchaseFlow(const std::string& sku);
    static void startConsumptionFlow(const std::string& sku);
    // skus: every catalogue SKU joined by ",".
    static void queryInventoryInfo(const std::string& skus);
    static void acountSignIn();
    static void acountSignOut();
    static void loadAcountSavedData();
    // Keeps the player id in the signed-in saved game.
    static void updateAcountSavedData(const std::string& playerId);
    static void shareCodeOnSocialNetworks(const std::string& text);
    static void openReviewIntent(const std::string& storePage);
};

}  // namespace Galdora
