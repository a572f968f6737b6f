/*
 * Carries results from the host into the game by three routes: typed events through the director's
 * dispatcher, text through the notification center, and direct calls into ServiceHooks and
 * PlatformHelper. Purchase and consumption reports share one process-wide queue behind a ready
 * flag. Account results form a chain: a successful sign-in may ask for the saved game, whose
 * answer is then compared with the current player. Nothing here locks, so the calls must stay on
 * one thread.
 */
#include "game/core/services/platform_bridge.h"

#include <deque>
#include <iostream>
#include <utility>

#include "engine/events/event_dispatcher.h"
#include "engine/events/notification_center.h"
#include "engine/runtime/director.h"
#include "game/core/data/center_connection_event.h"
#include "game/core/data/game_options.h"
#include "game/core/data/in_app_purchase_event.h"
#include "game/core/data/sku_information_event.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

// The event lives on the caller's stack, so a listener must copy what it needs and not keep the
// pointer.
void dispatch(engine::EventCustom& event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void post(const char* name, const std::string& text) {
    engine::NotificationCenter::getInstance()->postNotification(name, text);
}

struct PurchaseReport {
    std::string sku;
    std::string orderId;
    std::string token;
    InAppPurchaseEventType type;
};

struct PurchaseReports {
    bool receiverReady = false;
    std::deque<PurchaseReport> waiting;
};

PurchaseReports& purchaseReports() {
    static PurchaseReports reports;
    return reports;
}

void report(PurchaseReport purchase) {
    PurchaseReports& reports = purchaseReports();
    if (!reports.receiverReady) {
        // With 256 reports waiting, the next one is logged and dropped; the older ones keep their
        // places.
        if (reports.waiting.size() < PlatformBridge::kMaxQueuedPurchaseReports) {
            reports.waiting.push_back(std::move(purchase));
        } else {
            std::clog << "platform bridge: too many purchase reports before the game is ready\n";
        }
        return;
    }
    // Only the three texts are moved from, so purchase.type is still valid when it is read here.
    InAppPurchaseEvent event(std::move(purchase.sku), std::move(purchase.orderId),
                             std::move(purchase.token), purchase.type);
    dispatch(event);
}

}  // namespace

void PlatformBridge::purchaseCompleted(const std::string& sku, const std::string& orderId,
                                       const std::string& token) {
    report({sku, orderId, token, InAppPurchaseEventType::PurchaseCompleted});
}

void PlatformBridge::consumptionCompleted(const std::string& sku, const std::string& second) {
    report({sku, second, {}, InAppPurchaseEventType::ConsumptionCompleted});
}

void PlatformBridge::setPurchaseReceiverReady(bool ready) {
    PurchaseReports& reports = purchaseReports();
    reports.receiverReady = ready;
    // One at a time: a receiver that stops listening during a dispatch keeps the rest waiting.
    while (reports.receiverReady && !reports.waiting.empty()) {
        // The report leaves the queue before it is dispatched, so a listener that calls back into
        // the bridge cannot get it twice. With A and B waiting, a receiver that turns ready off
        // while handling A ends the loop with B still at the front.
        PurchaseReport next = std::move(reports.waiting.front());
        reports.waiting.pop_front();
        report(std::move(next));
    }
}

void PlatformBridge::resetPurchaseReports() {
    purchaseReports() = PurchaseReports();
}

void PlatformBridge::skuInformationResponse(const std::string& json) {
    SkuInformationEvent event(json);
    dispatch(event);
}

void PlatformBridge::adEvent(int code) {
    post("adEvent", std::to_string(code));
}

void PlatformBridge::adAvailability(bool available) {
    // Both answers are non-empty, non-zero texts, so a receiver must compare with "1" and not test
    // for zero.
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
    // Set before the event goes out, so listeners that read the option already see the new state.
    GameOptions::getInstance()->setCenterSignedIn(true);
    CenterConnectionEvent event(CenterConnectionEventType::SignedIn);
    dispatch(event);
    // Asking clears the request, so it is asked only after a successful sign-in; a failed one
    // leaves it pending.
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
    // A failed read must not pass for an empty saved game, or the last branch could write this
    // player's id over an existing one.
    if (!success) {
        return;
    }
    const std::string& playerId = UserSystem::getInstance()->playerIdText;
    if (!data.empty()) {
        // For player "42", the data "42" is only recorded, "77" is recorded and then checked, and
        // empty data writes "42" if the center is connected.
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
