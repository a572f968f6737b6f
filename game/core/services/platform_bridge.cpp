#include "game/core/services/platform_bridge.h"

#include "engine/events/event_dispatcher.h"
#include "engine/events/notification_center.h"
#include "engine/runtime/director.h"
#include "game/core/data/center_connection_event.h"
#include "game/core/data/game_options.h"
#include "game/core/data/in_app_purchase_event.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/data/sku_information_event.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

void dispatch(engine::EventCustom& event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void post(const char* name, const std::string& text) {
    engine::NotificationCenter::getInstance()->postNotification(name, text);
}

}  // namespace

void PlatformBridge::purchaseCompleted(const std::string& sku, const std::string& orderId,
                                       const std::string& token) {
    InAppPurchaseEvent event(sku, orderId, token, InAppPurchaseEventType::PurchaseCompleted);
    dispatch(event);
}

void PlatformBridge::consumptionCompleted(const std::string& sku, const std::string& second) {
    InAppPurchaseEvent event(sku, second, {}, InAppPurchaseEventType::ConsumptionCompleted);
    dispatch(event);
}

void PlatformBridge::skuInformationResponse(const std::string& json) {
    SkuInformationEvent event(json);
    dispatch(event);
}

void PlatformBridge::adEvent(int code) {
    post("adEvent", std::to_string(code));
}

void PlatformBridge::adAvailability(bool available) {
    post("adAvailable", available ? "1" : "2");
}

void PlatformBridge::addGem(int amount) {
    post("addGem", std::to_string(amount));
}

void PlatformBridge::addGold(int amount) {
    post("addGold", std::to_string(amount));
}

void PlatformBridge::onSignInFinished(bool success) {
    if (!success) {
        return;
    }
    GameOptions::getInstance()->setCenterSignedIn(true);
    CenterConnectionEvent event(CenterConnectionEventType::SignedIn);
    dispatch(event);
    if (ServiceHooks::get().takeSavedGameLoadRequest()) {
        PlatformHelper::loadAcountSavedData();
    }
}

void PlatformBridge::onSignOutFinished(bool success) {
    if (!success) {
        return;
    }
    GameOptions::getInstance()->setCenterSignedIn(false);
    CenterConnectionEvent event(CenterConnectionEventType::SignedOut);
    dispatch(event);
}

void PlatformBridge::onGetSavedDataFinished(bool success, const std::string& data) {
    if (!success) {
        return;
    }
    const std::string& playerId = UserSystem::getInstance()->playerIdText;
    if (!data.empty()) {
        ServiceHooks::get().setSavedPlayerId(data);
        if (data != playerId) {
            ServiceHooks::get().scheduleSavedGameCheck();
        }
    } else if (PlatformHelper::isConnectedToCenter()) {
        PlatformHelper::updateAcountSavedData(playerId);
    }
}

void PlatformBridge::onUpdateSavedDataFinished(bool) {}

}  // namespace Galdora
