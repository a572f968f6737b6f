/*
 * Wraps static methods of the host's link class, looked up by name and JNI signature, as plain C++
 * calls. Getters return the host's answer directly, while commands return nothing and outcomes
 * such as sign-in come in through PlatformBridge. Only the device id has logic of its own: an
 * option picks its source, and the local id is kept in the key-value store.
 */
#include "game/core/services/platform_helper.h"

#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

constexpr const char* kUdidKey = "udid";
// JNI descriptors list the argument types in parentheses and then the return type, V being void.
// Each must match the Java method exactly, as the lookup uses both name and descriptor.
constexpr const char* kTextResult = "()Ljava/lang/String;";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

engine::HostLink* link() {
    return engine::HostLink::getInstance();
}

std::string platformHelperText(const char* method) {
    return link()->callStaticStringMethod(engine::PLATFORM_LINK_CLASS, method, kTextResult);
}

// The compiler cannot check the arguments against the signature text, so their number, order and
// types must be kept in step by hand.
template <class... Args>
void command(const char* method, const char* signature, const Args&... args) {
    link()->callStaticVoidMethod(engine::PLATFORM_LINK_CLASS, method, signature, args...);
}

}  // namespace

std::string PlatformHelper::getUDID() {
    const GameOptions* options = GameOptions::getInstance();
    const std::string& mode = options->getUdidMode();
    if (mode == "auto") {
        if (options->getFlavor() == 1) {
            std::string platformId = getUDIDByPlatform();
            return platformId.empty() ? getLocalUDID() : platformId;
        }
        return getLocalUDID();
    }
    if (mode == "random") {
        // Not stored, so two calls in one session give two ids; a caller that needs a stable one
        // must keep it.
        return getGUID();
    }
    // A mode such as "test7" is itself the id.
    return mode;
}

std::string PlatformHelper::getLocalUDID() {
    auto* store = engine::KeyValueStore::getInstance();
    std::string udid = store->getStringForKey(kUdidKey);
    // Empty text counts as no id, so if the host fails to supply a GUID, the next call tries
    // again.
    if (udid.empty()) {
        udid = getGUID();
        store->setStringForKey(kUdidKey, udid);
        // Flushed at once, because an id lost when the process is killed would be replaced by a
        // different one at the next start.
        store->flush();
    }
    return udid;
}

std::string PlatformHelper::getUDIDByPlatform() {
    return platformHelperText("getUDID");
}

std::string PlatformHelper::getGUID() {
    return platformHelperText("getGUID");
}

std::string PlatformHelper::getDeviceInfo() {
    return platformHelperText("getDeviceInfo");
}

std::string PlatformHelper::getCurrentLanguage() {
    return platformHelperText("getCurrentLanguage");
}

bool PlatformHelper::isConnectedToCenter() {
    return link()->callStaticBooleanMethod(engine::PLATFORM_LINK_CLASS, "isConnectedToGoogle",
                                           "()Z");
}

void PlatformHelper::openMailIntent(const std::string& address, const std::string& message) {
    command("openMailIntent", kTwoTexts, address, message);
}

void PlatformHelper::updatePushServiceTags(const std::string& name, const std::string& value) {
    command("updatePushServiceTags", kTwoTexts, name, value);
}

void PlatformHelper::showAd(int price) {
    command("showAd", "(I)V", price);
}

void PlatformHelper::beginPurchaseFlow(const std::string& sku) {
    command("beginPurchaseFlow", kOneText, sku);
}

void PlatformHelper::startConsumptionFlow(const std::string& sku) {
    command("startConsumptionFlow", kOneText, sku);
}

void PlatformHelper::queryInventoryInfo(const std::string& skus) {
    command("queryInventoryInfo", kOneText, skus);
}

// The host's names differ from the C++ names here and in the calls below, so renaming a C++ method
// must leave the quoted text alone.
void PlatformHelper::acountSignIn() {
    command("googleSignIn", "()V");
}

void PlatformHelper::acountSignOut() {
    command("googleSignOut", "()V");
}

void PlatformHelper::loadAcountSavedData() {
    command("loadSavedGame", "()V");
}

void PlatformHelper::updateAcountSavedData(const std::string& playerId) {
    command("updateSavedGame", kOneText, playerId);
}

// The parameter hides the helper function of the same name; here it is the text to share.
void PlatformHelper::shareCodeOnSocialNetworks(const std::string& platformHelperText) {
    command("openSendStringIntent", kOneText, platformHelperText);
}

void PlatformHelper::openReviewIntent(const std::string& storePage) {
    command("openReviewIntent", kOneText, storePage);
}

}  // namespace Galdora
