#pragma once

#include <rapidjson/document.h>

#include <deque>
#include <optional>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/net/socket_io.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/socket_connection.h"
#include "game/core/ui/message_popup.h"

namespace Galdora {

class InAppPurchaseEvent;
class ShopItemBase;

// The node above every scene for the whole run (the engine's persistent overlay node).
//
// It owns the one socket.io connection: once the player is logged in and the server
// configuration is loaded it connects to the socket server, registers the player and tries
// again every 10 s until the server acknowledges; every message becomes a "socket_event"
// (CustomSocketEvent) dispatched at once. A logout ends the connection.
//
// It shows the information and error toasts any part of the game queues, one per frame, and
// confirms real-money purchases with the game server between the store's purchase and its
// consumption, retrying the confirmation until the server accepts it. It also checks a
// signed-in saved game that belongs to another player.
//
// Once made it answers the hooks through which other systems reach it: the toasts of the
// request layer and the core (RequestHooks::showMessage, CoreHooks::showError), the server's
// retry interval (CoreHooks::setConfirmRetryInterval), and ServiceHooks::stopPinging and
// ServiceHooks::scheduleSavedGameCheck.
class BackgroundNode : public LayerExtension,
                       public engine::SocketIODelegate,
                       public SocketConnection {
  public:
    // Server configuration number of the socket server address.
    static constexpr int kSocketAddressConfig = 21;
    static constexpr float kFirstConnectDelay = 1.0f;
    static constexpr float kConnectRetrySeconds = 10.0f;
    static constexpr float kDefaultConfirmRetrySeconds = 20.0f;
    static constexpr int kProgressSpriteTag = 10;
    static constexpr int kProgressSpriteZOrder = 10;
    static constexpr float kProgressSpriteTopMargin = 50;
    static constexpr const char* kProgressSpriteSheet = "Loading";
    static constexpr const char* kProgressSpriteFrame = "LOADING_PurchaseInProgress.png";
    static constexpr int kMessageZOrder = 100;
    // Ahead of every scene's touch listeners.
    static constexpr int kTouchPriority = -10010;
    // After the store's other listeners.
    static constexpr int kPurchaseListenerPriority = 1;

    // Null without the progress sprite's frame. The caller installs it as the persistent
    // overlay node.
    static BackgroundNode* create();
    // The node once its initialiser ran; null before (and after it was freed, in tests).
    static BackgroundNode* getInstance();

    // Socket. Each sends only while a client exists; nothing is queued.
    void emitSocketMessage(const std::string& event, const std::string& text) override;
    // "register_user" again, e.g. after the player's clan changed: {"playerId", "accessToken"},
    // the session's token proving who registers.
    void reconnectSocket() override;
    void clanStatusChange() override;
    // Drops the client and connects anew.
    void forceReconnectSocket() override;
    void establishSocketConnection();
    bool getIsSocketRegistered() const override { return isSocketRegistered; }
    engine::SocketIOClient* getSocketClient() const { return socketClient.get(); }
    // No effect on the connection; called by the logout and some screens.
    void stopPinging() {}
    void resetWatchdogTimer() override {}
    void setFightFinished() override { fightFinished = true; }
    bool getFightFinished() const { return fightFinished; }

    // Toasts; the texts are already localized.
    void showMessage(const std::string& text);
    void showError(const std::string& text);
    const std::deque<MessageData>& getMessageQueue() const { return messageQueue; }

    // Purchases: the game server's check of a product before the store sells it.
    void prepayCheck(const std::string& sku);
    // The catalogue item whose purchase is being confirmed; null when none is (or the catalogue
    // no longer has it).
    ShopItemBase* getPendingPurchaseItem() const;
    // Seconds between confirmation attempts; a value of 0 or less is ignored.
    void setConfirmRetryInterval(float seconds);
    float getConfirmRetryInterval() const { return confirmRetryInterval; }
    engine::Sprite* getPurchaseProgressSprite() const { return purchaseProgressSprite; }

    // The saved-game check runs on the next frame.
    void scheduleSavedGameCheck() { savedGameCheckPending = true; }

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void keyBack() override {}

    // socket.io delegate: the client is finished either way.
    void onClose(engine::SocketIOClient* client) override;
    void onError(engine::SocketIOClient* client, const std::string& data) override;

    const char* getTypeName() const override { return "BackgroundNode"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    BackgroundNode() = default;
    ~BackgroundNode() override;
    bool init() override;

  private:
    // Handlers of socket.io events.
    void socketConnect(engine::SocketIOClient* client, const std::string& text);
    void socketDisconnect(engine::SocketIOClient* client, const std::string& text);
    void socketRegisterCallback(engine::SocketIOClient* client, const std::string& text);
    void socketJson(engine::SocketIOClient* client, const std::string& text);
    void fightSocketJson(engine::SocketIOClient* client, const std::string& text);
    // Back to no client and not registered.
    void socketDisconnected();
    // The countdown to the next connection attempt, and the end of the connection when the
    // player is no longer logged in.
    void updateConnection(float dt);

    // A purchase the store reported: its product, order id and token.
    struct ReportedPurchase {
        std::string sku;
        std::string orderId;
        std::string token;
        bool operator==(const ReportedPurchase&) const = default;
    };

    void onInAppPurchaseEvent(engine::EventCustom* event);
    void purchaseCompleted(const InAppPurchaseEvent& event);
    // Confirms a reported purchase: it becomes the pending one.
    void startConfirmation(const ReportedPurchase& purchase);
    void consumptionCompleted(const InAppPurchaseEvent& event);
    // Confirms the pending purchase with the game server, or waits for its store details.
    void sendBuyGem();
    void trackPurchase(ShopItemBase* item);
    void checkSavedGame();
    // Sends one of the node's requests; a refused send takes the API's failure road at once, so
    // that a confirmation is retried instead of lost.
    void sendOwnRequest(const std::string& apiName, const rapidjson::Value& body);
    // What the node itself does when a request of its own fails.
    void requestFailed(const std::string& apiName, const rapidjson::Value& reply);
    void wireHooks();

    bool isSocketRegistered = false;
    engine::Sprite* purchaseProgressSprite = nullptr;  // a child
    // The id of the pending catalogue item: the catalogue is rebuilt by every base-info reply
    // and emptied at logout, so no pointer into it is kept.
    std::optional<int> pendingPurchaseItem;
    // The purchase last reported by the store and confirmed or being confirmed.
    ReportedPurchase currentPurchase;
    // Whether the server accepted the pending purchase, which now waits for its consumption.
    bool pendingPurchaseConfirmed = false;
    // Purchases reported while another was pending, oldest first: one purchase is confirmed and
    // consumed at a time, so that each consumption is of the product the server confirmed.
    std::deque<ReportedPurchase> waitingPurchases;
    std::deque<MessageData> messageQueue;
    engine::RefPtr<engine::SocketIOClient> socketClient;
    float confirmRetryInterval = kDefaultConfirmRetrySeconds;
    // Below the interval while a retry is due; equal to it when idle.
    float confirmRetryTimer = kDefaultConfirmRetrySeconds;
    bool itemBoughtPending = false;
    // Set when a fight has been committed (pattern training tells it).
    bool fightFinished = false;
    bool savedGameCheckPending = false;
    float connectCountdown = kFirstConnectDelay;
    engine::RefPtr<engine::EventListenerCustom> purchaseListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};

}  // namespace Galdora
