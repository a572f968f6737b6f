// A self-check of the host link for a stand-in host on a development machine: the Java side
// calls info.velmont.galdora.HostLinkCheck.run with the name of a check and gets its result as
// text. Phones never call it.
#include <jni.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/host/jni_host_backend.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/in_app_purchase_event.h"
#include "game/core/services/local_notification.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/platform_helper.h"

namespace {

using Galdora::InAppPurchaseEvent;
using Galdora::LocalNotification;
using Galdora::PlatformHelper;

constexpr const char* kNotificationName = "host_link_check";

std::vector<std::string>& heardPurchases() {
    static std::vector<std::string> heard;
    return heard;
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : ";") + part;
    }
    return text;
}

// Each check by name.
const std::map<std::string, std::function<std::string()>>& checks() {
    static const std::map<std::string, std::function<std::string()>> table = {
        {"guid", [] { return PlatformHelper::getGUID(); }},
        {"platformId", [] { return PlatformHelper::getUDIDByPlatform(); }},
        {"deviceInfo", [] { return PlatformHelper::getDeviceInfo(); }},
        {"language", [] { return PlatformHelper::getCurrentLanguage(); }},
        {"connected", [] { return flag(PlatformHelper::isConnectedToCenter()); }},
        {"pushTag",
         [] {
             PlatformHelper::updatePushServiceTags("GameCodeName", "Zemlora");
             return std::string("sent");
         }},
        {"listenPurchases",
         [] {
             heardPurchases().clear();
             engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                 InAppPurchaseEvent::kName, [](engine::EventCustom* event) {
                     const auto* purchase = static_cast<InAppPurchaseEvent*>(event);
                     heardPurchases().push_back(std::to_string(static_cast<int>(purchase->type)) +
                                                "|" + purchase->sku + "|" + purchase->orderId +
                                                "|" + purchase->token);
                 });
             // Reports are held until a receiver says it is ready, as the game's does.
             Galdora::PlatformBridge::setPurchaseReceiverReady(true);
             return std::string("listening");
         }},
        {"heardPurchases", [] { return joined(heardPurchases()); }},
        {"scheduleNotification",
         [] {
             LocalNotification::getInstance()->setNotif("Galdora", "Chest ready", 90,
                                                        kNotificationName);
             return std::to_string(
                 engine::KeyValueStore::getInstance()->getIntegerForKey(kNotificationName, 0));
         }},
        {"cancelNotification",
         [] {
             LocalNotification::getInstance()->cancelNotif(kNotificationName);
             return flag(engine::KeyValueStore::getInstance()->isKeyPresent(kNotificationName));
         }},
    };
    return table;
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL Java_info_velmont_galdora_HostLinkCheck_run(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring name) {
    std::string result = "unknown check";
    try {
        const auto it = checks().find(engine::JniHostBackend::toUtf8(env, name));
        if (it != checks().end()) {
            result = it->second();
        }
    } catch (const std::exception& error) {
        result = std::string("failed: ") + error.what();
    }
    return engine::JniHostBackend::toJava(env, result);
}
