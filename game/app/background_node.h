#pragma once

#include <rapidjson/document.h>

#include <deque>
#include <map>
#include <set>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/net/socket_io.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/socket_connection.h"
#include "game/core/ui/message_popup.h"
#include "game/shop/purchase_journal.h"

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
// drives real-money purchases through the purchase journal: each purchase the store reports is
// journalled, confirmed with the game server once a session, the catalogue and the store's
// details are there (retried with a growing wait, paused by a log-out), consumed only once the
// server confirmed it, and its goods handed out when the store reports that consumption. It
// also checks a signed-in saved game that belongs to another player.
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
    // The longest wait between two confirmation attempts.
    static constexpr float kMaxConfirmBackoffSeconds = 300.0f;
    // How long a consumption report may take before the store is asked again.
    static constexpr float kConsumptionTimeoutSeconds = 60.0f;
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
    // The catalogue item of the oldest purchase not yet consumed; null when none is (or the
    // catalogue does not have it).
    ShopItemBase* getPendingPurchaseItem() const;
    // Seconds before the first retry of a failed confirmation; each further failure doubles the
    // wait, up to kMaxConfirmBackoffSeconds. A value of 0 or less is ignored.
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

    void onInAppPurchaseEvent(engine::EventCustom* event);
    // Journals the reported purchase before anything else, then moves the journal on.
    void purchaseCompleted(const InAppPurchaseEvent& event);
    // Hands out the goods of the confirmed order the store consumed; any other report changes
    // nothing.
    void consumptionCompleted(const InAppPurchaseEvent& event);
    // Moves every journalled purchase one step on as far as it can go now: consumed orders get
    // their goods, confirmed orders are consumed, and the oldest unconfirmed one whose item,
    // store details and session are there is confirmed (one confirmation at a time).
    void advancePurchases();
    // Confirms one journalled purchase with the game server.
    void sendBuyGem(const PurchaseJournal::Entry& entry, const ShopItemBase& item);
    void askConsumption(const PurchaseJournal::Entry& entry);
    // The store consumed the order: it leaves the journal, then its item's goods and analytics.
    void handOutGoods(const PurchaseJournal::Entry& entry, ShopItemBase* item);
    // What a failed confirmation leaves: a pause until the next login, a retry after the
    // back-off, or, refused by the server, nothing more in this run.
    void confirmationFailed(FetchFailCause cause);
    // Shown while a purchase waits for the game server or the store.
    void updateProgressSprite();
    void trackPurchase(ShopItemBase* item);
    void checkSavedGame();
    // Sends one of the node's requests; a refused send takes the API's failure road at once, so
    // that a confirmation is retried instead of lost.
    void sendOwnRequest(const std::string& apiName, const rapidjson::Value& body);
    // What the node itself does when a request of its own fails.
    void requestFailed(const std::string& apiName, FetchFailCause cause,
                       const rapidjson::Value& reply);
    void wireHooks();

    bool isSocketRegistered = false;
    engine::Sprite* purchaseProgressSprite = nullptr;  // a child
    // The order whose confirmation is out; empty when none is.
    std::string purchaseOrderId;
    // Orders the game server refused in this run: kept in the journal for the next start.
    std::set<std::string> refusedOrders;
    // Seconds since the store was asked to consume each confirmed order; asked again after
    // kConsumptionTimeoutSeconds without its report.
    std::map<std::string, float> consumptionWaits;
    // A log-out or an expired token: no confirmation goes out before the next login.
    bool confirmationsPaused = false;
    // The store was asked for its product details in this session, for a journalled purchase
    // whose item lacked them.
    bool storeDetailsAsked = false;
    // Whether a session (logged in, base info applied) was there in the last frame: a login
    // shows as a change to true.
    bool sessionWasLoaded = false;
    // The wait of each order whose confirmation failed without a refusal: seconds left before
    // it is sent again, and its failures in a row (each doubles the wait, up to
    // kMaxConfirmBackoffSeconds). Other orders do not wait for it.
    struct ConfirmRetry {
        float secondsLeft = 0;
        int failures = 0;
    };
    std::map<std::string, ConfirmRetry> confirmRetries;
    std::deque<MessageData> messageQueue;
    engine::RefPtr<engine::SocketIOClient> socketClient;
    float confirmRetryInterval = kDefaultConfirmRetrySeconds;
    bool itemBoughtPending = false;
    // Set when a fight has been committed (pattern training tells it).
    bool fightFinished = false;
    bool savedGameCheckPending = false;
    float connectCountdown = kFirstConnectDelay;
    engine::RefPtr<engine::EventListenerCustom> purchaseListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};

}  // namespace Galdora
