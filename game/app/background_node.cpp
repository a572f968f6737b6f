/*
 * Keeps one node alive above the scenes that shows toasts, holds the player's socket connection
 * and carries store purchases through to their goods. A store report enters the purchase journal,
 * the server confirms it, the store consumes it and only then are the goods handed out; the
 * journal holds the state after each step so that a later run can go on from there. The frame
 * update drives this: it counts down the waits, advances the journal, shows one queued message and
 * retries the connection. Other systems reach the node through hooks that look up the single
 * instance, so it has to be initialised before they have an effect. Replies and failures are
 * sorted by API name, and the order being confirmed is remembered in one field, which is why only
 * one confirmation runs at a time.
 */
#include "game/app/background_node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/account/migration_system.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/in_app_purchase_event.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/fetch_data_layer.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/roosters/package_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/purchase_journal.h"
#include "game/shop/purchase_manager.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using engine::SocketIOClient;

// The API names double as keys: the success and failure handlers compare the name of a finished
// request with these to choose what to do.
constexpr const char* kCheckApi = "shop_package_check";
constexpr const char* kConfirmApi = "shop_package_confirm";
constexpr const char* kSavedGameApi = "user_migration_info";
// This key and the next are looked up as localised strings for the player; INVALID_USER below is
// compared with the server's Msg and never shown.
constexpr const char* kItemBoughtKey = "ITEM_BOUGHT";
constexpr const char* kConfirmFailedKey = "ADD_GEM_FAILED";
constexpr const char* kInvalidSavedUser = "INVALID_USER";

// With this flavor a confirmation carries the whole-number real-money price; with any other it
// carries the price in micros.
constexpr int kBackgroundNodeIranianFlavor = 1;
// Beyond this many failures in a row the wait no longer grows (it is capped anyway).
constexpr int kMaxCountedFailures = 16;
// Packages of this sub-type are tracked as a special offer, and their confirmation also resets the
// chest system's offer.
constexpr int kOfferPackageSubType = 43;
constexpr int kBackgroundNodePiggyBankSubType = 42;
// Gem packages whose purchases have an event of their own, "purchase_gem1" onwards.
constexpr int64_t kFirstGemPackageId = 30001;
// Both ends are included, and the event number is the distance from the first id plus one: 30001
// gives purchase_gem1 and 30005 gives purchase_gem5.
constexpr int64_t kLastGemPackageId = 30005;

// Set by init and cleared by the destructor of the same node; it owns nothing.
BackgroundNode* gInstance = nullptr;

// The JSON text of a socket message: a message the server sent as a JSON string that holds the
// JSON text is that string decoded. None when such a string does not decode.
std::optional<std::string> socketMessageText(const std::string& text) {
    // Only a leading quote marks a wrapped message. For example {"type":3} is returned unchanged,
    // while "{\"type\":3}" with its outer quotes is decoded to the same text. The empty test has
    // to come first, because front() needs at least one character.
    if (text.empty() || text.front() != '"') {
        return text;
    }
    rapidjson::Document wrapped;
    if (!ParserHelper::parseDocument(text, wrapped) || !wrapped.IsString()) {
        return std::nullopt;
    }
    return std::string(wrapped.GetString(), wrapped.GetStringLength());
}

// The message text and its document; false when either cannot be had.
bool readSocketMessage(const std::string& text, std::string& message,
                       rapidjson::Document& document) {
    std::optional<std::string> decoded = socketMessageText(text);
    if (!decoded) {
        return false;
    }
    // The decoded text is kept as well as the parsed document, since the socket events carry the
    // text on to their listeners.
    message = std::move(*decoded);
    return ParserHelper::parseDocument(message, document);
}

// A missing member and a parent that is not an object both give a JSON null, so lookups can be
// nested without tests in between. The null is static because a reference to it is returned; a
// reference to a found member lives only as long as its document.
const Json& backgroundNodeMemberOrNull(const Json& object, const char* key) {
    static const Json null;
    if (!object.IsObject()) {
        return null;
    }
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? null : it->value;
}

// Logged in, with the base info applied: requests carry a valid session.
bool hasSession() {
    const UserSystem* user = UserSystem::getInstance();
    return user->loaded && user->loggedIn;
}

// The first catalogue item that sells the store product.
ShopItemBase* catalogueItemBySku(const std::string& sku) {
    for (ShopItemBase* item : ShopSystem::getInstance()->getAllItems()) {
        // Items without a SKU are passed over, so an empty SKU finds nothing instead of the first
        // item that is not sold in the store.
        if (!item->getSku().empty() && item->getSku() == sku) {
            return item;
        }
    }
    return nullptr;
}

// A price as a whole number; 0 for one that no 64-bit integer holds.
int64_t wholeAmount(double price) {
    const double whole = std::trunc(price);
    constexpr double kLimit = 9.2e18;
    // 4.99 gives 4 and -4.99 gives -4. The limit lies just under the largest 64-bit value, about
    // 9.22e18, and a NaN fails both comparisons and gives 0, so the cast is made only for values
    // it can represent.
    return whole > -kLimit && whole < kLimit ? static_cast<int64_t>(whole) : 0;
}

// The revenue event of a package by the one currency it holds; none for real money and for
// mixed packages of real money.
const char* revenueEventName(int mainCurrency) {
    switch (mainCurrency) {
        case 0:
            return "buy_package";
        case static_cast<int>(Currency::Gem):
            return "buy_gem";
        case static_cast<int>(Currency::Gold):
            return "buy_gold";
        case static_cast<int>(Currency::GoldFeather):
        case static_cast<int>(Currency::SilverFeather):
        case static_cast<int>(Currency::BronzeFeather):
            return "feather_purchase";
        default:
            return nullptr;
    }
}

// The name is stored by reference, not copied, so it must outlive the document; the callers pass
// literals. The value is moved into the object.
void addMember(Json& object, const char* name, Json value, rapidjson::Document& document) {
    object.AddMember(rapidjson::StringRef(name), value, document.GetAllocator());
}

// Copies the characters into the document's allocator, so the source string may go away first.
// Pass the document the value will be added to, or its memory may be freed too early.
Json textValue(const std::string& text, rapidjson::Document& document) {
    return Json(text.c_str(), static_cast<rapidjson::SizeType>(text.size()),
                document.GetAllocator());
}

}  // namespace

// --- Set-up ----------------------------------------------------------------------------------

BackgroundNode* BackgroundNode::create() {
    return engine::createRef(new BackgroundNode(),
                             [](BackgroundNode* node) { return node->init(); });
}

// Null until init has succeeded in building the progress sprite, and null again once that node is
// destroyed, so callers have to test it.
BackgroundNode* BackgroundNode::getInstance() {
    return gInstance;
}

// The order matters at the end: the purchase listener and the loaded journal must be in place
// before the platform bridge is told the receiver is ready, or an early store report would find no
// listener or miss its existing entry. A failure before that point leaves the instance pointer and
// the bridge untouched.
bool BackgroundNode::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kProgressSpriteSheet);
    purchaseProgressSprite = engine::Sprite::createWithSpriteFrameName(kProgressSpriteFrame);
    if (!purchaseProgressSprite) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Anchored at the middle of its right edge, so the sprite sits flush with the right side of
    // the visible area whatever its width.
    purchaseProgressSprite->setAnchorPoint(engine::Vec2(1, 0.5f));
    purchaseProgressSprite->setPosition(origin.x + visible.width,
                                        origin.y + visible.height - kProgressSpriteTopMargin);
    purchaseProgressSprite->setVisible(false);
    addChild(purchaseProgressSprite, kProgressSpriteZOrder, kProgressSpriteTag);

    // The callback captures this node, so the destructor has to remove the listener; the member
    // keeps a reference for that.
    purchaseListener = engine::EventListenerCustom::create(
        InAppPurchaseEvent::kName,
        [this](engine::EventCustom* event) { onInAppPurchaseEvent(event); });
    getEventDispatcher()->addEventListenerWithFixedPriority(purchaseListener.get(),
                                                            kPurchaseListenerPriority);
    scheduleUpdate();
    gInstance = this;
    registerConnection();
    wireHooks();
    // The purchases journalled before this launch, then the store's reports that came before
    // this node.
    PurchaseJournal::getInstance()->load();
    // Records a session that is already there, so the first update does not take it for a new
    // login.
    sessionWasLoaded = hasSession();
    PlatformBridge::setPurchaseReceiverReady(true);
    return true;
}

BackgroundNode::~BackgroundNode() {
    // A node that never became the instance, for instance because init failed, must not switch off
    // the receiver of the one that did.
    if (gInstance == this) {
        gInstance = nullptr;
        PlatformBridge::setPurchaseReceiverReady(false);
    }
    if (socketClient) {
        socketClient->disconnect();
    }
    // Tests for a director first, because at shutdown it may already be gone.
    if (engine::Director::hasInstance()) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (engine::EventListener* listener :
             {static_cast<engine::EventListener*>(purchaseListener.get()),
              static_cast<engine::EventListener*>(touchListener.get())}) {
            // Either listener can be null: the purchase listener when init stopped early, the
            // touch listener when the node was never entered.
            if (listener) {
                dispatcher->removeEventListener(listener);
            }
        }
    }
}

// The systems that queue toasts, change the retry interval or ask for the saved-game check
// reach the node through these hooks once it exists.
void BackgroundNode::wireHooks() {
    // Each hook looks the node up when it is called and does not capture it, so a hook that
    // outlives the node does nothing.
    RequestHooks::get().showMessage = [](const std::string& text) {
        if (BackgroundNode* node = getInstance()) {
            node->showMessage(text);
        }
    };
    CoreHooks::get().showError = [](const std::string& text) {
        if (BackgroundNode* node = getInstance()) {
            node->showError(text);
        }
    };
    CoreHooks::get().setConfirmRetryInterval = [](int seconds) {
        if (BackgroundNode* node = getInstance()) {
            node->setConfirmRetryInterval(static_cast<float>(seconds));
        }
    };
    ServiceHooks::get().stopPinging = [] {
        if (BackgroundNode* node = getInstance()) {
            node->stopPinging();
        }
    };
    ServiceHooks::get().prepayCheck = [](const std::string& sku) {
        if (BackgroundNode* node = getInstance()) {
            node->prepayCheck(sku);
        }
    };
    ServiceHooks::get().scheduleSavedGameCheck = [] {
        if (BackgroundNode* node = getInstance()) {
            node->scheduleSavedGameCheck();
        }
    };
}

void BackgroundNode::onEnter() {
    LayerExtension::onEnter();
    auto* dispatcher = getEventDispatcher();
    // The screen base's listeners would claim every touch above the scenes and answer the back
    // key; this node takes no input.
    dispatcher->removeEventListenersForTarget(this);
    // Created once and kept across exits; onExit takes it out of the dispatcher and the next
    // onEnter puts the same listener back.
    if (!touchListener) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so it goes on to other listeners.
        touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    }
    // Keeps the listener from being registered twice.
    if (!dispatcher->hasEventListener(touchListener.get())) {
        dispatcher->addEventListenerWithFixedPriority(touchListener.get(), kTouchPriority);
    }
}

void BackgroundNode::onExit() {
    if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener.get());
    }
    LayerExtension::onExit();
}

void BackgroundNode::describe(engine::PropertyList& properties) const {
    LayerExtension::describe(properties);
    properties.emplace_back("socketRegistered", isSocketRegistered ? "true" : "false");
    properties.emplace_back("queuedMessages", std::to_string(messageQueue.size()));
}

// --- Frame -----------------------------------------------------------------------------------

void BackgroundNode::update(float dt) {
    LayerExtension::update(dt);
    // Cleared before the check runs, so a check asked for during it is not lost but made in the
    // next frame.
    if (savedGameCheckPending) {
        savedGameCheckPending = false;
        checkSavedGame();
    }
    const bool sessionLoaded = hasSession();
    // Only the change from no session to a session counts, so this block runs once per login and
    // not in every frame.
    if (sessionLoaded && !sessionWasLoaded) {
        // A login: the journal is read again and whatever a log-out paused goes on.
        PurchaseJournal::getInstance()->load();
        confirmationsPaused = false;
        storeDetailsAsked = false;
    }
    sessionWasLoaded = sessionLoaded;
    for (auto& [orderId, retry] : confirmRetries) {
        // Stops at zero, which advancePurchases reads as due; an order without an entry here is
        // due as well.
        retry.secondsLeft = std::max(0.0f, retry.secondsLeft - dt);
    }
    for (auto it = consumptionWaits.begin(); it != consumptionWaits.end();) {
        it->second += dt;
        // Past the time-out the order is asked for again.
        it = it->second >= kConsumptionTimeoutSeconds ? consumptionWaits.erase(it) : std::next(it);
    }
    advancePurchases();
    // A flag rather than a message per order: three orders handed out in one frame give one toast.
    if (itemBoughtPending) {
        showMessage(GameHelpers::getLocalString(kItemBoughtKey));
        itemBoughtPending = false;
    }
    // One message is taken per frame, in the order of queuing, so a burst of three opens its
    // popups over three frames.
    if (!messageQueue.empty()) {
        const MessageData message = std::move(messageQueue.front());
        messageQueue.pop_front();
        if (auto* popup = MessagePopup::create(message.text, message.type == MESSAGE_TYPE_ERROR)) {
            addChild(popup, kMessageZOrder);
        }
    }
    updateConnection(dt);
}

// Only queues the text; the popup is made by a later update. Messages queued before the node is on
// screen therefore wait their turn.
void BackgroundNode::showMessage(const std::string& text) {
    messageQueue.emplace_back(text, MESSAGE_TYPE_INFO);
}

void BackgroundNode::showError(const std::string& text) {
    messageQueue.emplace_back(text, MESSAGE_TYPE_ERROR);
}

// --- Socket ----------------------------------------------------------------------------------

void BackgroundNode::updateConnection(float dt) {
    const UserSystem* user = UserSystem::getInstance();
    if (!user->loaded || !user->loggedIn) {
        // Logged out: the connection belonged to the previous player.
        if (socketClient || isSocketRegistered) {
            socketDisconnected();
        }
        // Reset in each logged-out frame, so the first attempt after a login waits the full first
        // delay.
        connectCountdown = kFirstConnectDelay;
        return;
    }
    // Being registered, not merely connected, ends the attempts. A connection whose registration
    // is never answered is made again when the countdown runs out.
    if (isSocketRegistered) {
        return;
    }
    if (connectCountdown > 0) {
        connectCountdown -= dt;
    }
    if (connectCountdown <= 0) {
        // Set before the attempt, so one that ends early, for example because no address is
        // configured, also waits the full interval and is not repeated in the next frame.
        connectCountdown = kConnectRetrySeconds;
        establishSocketConnection();
    }
}

void BackgroundNode::establishSocketConnection() {
    const std::string address =
        GameConfigs::getInstance()->getConfig(kSocketAddressConfig).asString();
    if (address.empty()) {
        return;
    }
    SocketIOClient* client = engine::SocketIO::connect(address, *this);
    // The connect call may hand back the client already held, which must stay open; only a
    // different, older client is ended.
    if (socketClient && socketClient.get() != client) {
        socketClient->disconnect();
    }
    socketClient = client;
    // Plain "message" events carry nothing the game reads.
    client->on("json", [this](SocketIOClient* c, const std::string& t) { socketJson(c, t); });
    client->on("connect", [this](SocketIOClient* c, const std::string& t) { socketConnect(c, t); });
    client->on("disconnect",
               [this](SocketIOClient* c, const std::string& t) { socketDisconnect(c, t); });
}

// The game's own events are attached once the connection is up, and the player is registered after
// that.
void BackgroundNode::socketConnect(SocketIOClient* client, const std::string&) {
    const auto json = [this](SocketIOClient* c, const std::string& t) { socketJson(c, t); };
    client->on("clan_message", json);
    client->on("global_message", json);
    client->on("pong", json);
    client->on("fight_activity",
               [this](SocketIOClient* c, const std::string& t) { fightSocketJson(c, t); });
    client->on("register_callback",
               [this](SocketIOClient* c, const std::string& t) { socketRegisterCallback(c, t); });
    // Comes last so that the register_callback handler is in place before the registration that it
    // answers is sent.
    reconnectSocket();
}

// Opens no connection, despite its name: it sends register_user over the current one. That lets a
// clan change register the player again without dropping the socket.
void BackgroundNode::reconnectSocket() {
    const UserSystem* user = UserSystem::getInstance();
    // An empty id would register nobody.
    if (!socketClient || user->playerIdText.empty()) {
        return;
    }
    // The session's token proves to the server that the registering player is this one.
    rapidjson::Document registration(rapidjson::kObjectType);
    addMember(registration, "playerId", textValue(user->playerIdText, registration), registration);
    addMember(registration, "accessToken", textValue(user->accessToken, registration),
              registration);
    socketClient->emit("register_user", ParserHelper::compactText(registration).value_or(""));
}

void BackgroundNode::clanStatusChange() {
    reconnectSocket();
}

// Connects at once without waiting for the countdown. The countdown itself is left alone, so
// updateConnection tries again when it runs out if no registration has come by then.
void BackgroundNode::forceReconnectSocket() {
    if (socketClient) {
        socketDisconnected();
    }
    establishSocketConnection();
}

void BackgroundNode::emitSocketMessage(const std::string& event, const std::string& text) {
    // Without a client the message is dropped, not kept for the next connection.
    if (socketClient) {
        socketClient->emit(event, text);
    }
}

void BackgroundNode::socketRegisterCallback(SocketIOClient*, const std::string& text) {
    std::string message;
    rapidjson::Document document;
    // A reply counts as the registration when it parses to an object with a string Msg; the text
    // of Msg is not looked at. Other replies leave the retries of updateConnection running.
    if (readSocketMessage(text, message, document) &&
        backgroundNodeMemberOrNull(document, "Msg").IsString()) {
        isSocketRegistered = true;
    }
}

void BackgroundNode::socketJson(SocketIOClient*, const std::string& text) {
    try {
        std::string message;
        rapidjson::Document document;
        if (!readSocketMessage(text, message, document) ||
            !backgroundNodeMemberOrNull(document, "type").IsNumber()) {
            return;
        }
        // The type is read before the text is moved into the event. It is cast without a range
        // check, so listeners can receive a value the enumeration does not name.
        const int type = ParserHelper::getValueByKey<int>(document, "type");
        CustomSocketEvent event(std::move(message), static_cast<SocketEventType>(type));
        // The event lives on the stack, so listeners must not keep a pointer to it. The try block
        // covers the dispatch as well: a standard exception thrown by a listener ends here.
        getEventDispatcher()->dispatchEvent(&event);
    } catch (const std::exception&) {
        // A message that cannot be read is dropped.
    }
}

void BackgroundNode::fightSocketJson(SocketIOClient*, const std::string& text) {
    try {
        std::string message;
        rapidjson::Document document;
        if (!readSocketMessage(text, message, document)) {
            return;
        }
        const Json& payload = backgroundNodeMemberOrNull(document, "PayLoad");
        // Fight messages are told apart by shape, not by a type number: a PayLoad object with a
        // BeginSender member starts a fight, and a missing or different PayLoad makes an ordinary
        // fight message. HasMember may only be called on an object, hence the first test.
        const bool begins = payload.IsObject() && payload.HasMember("BeginSender");
        CustomSocketEvent event(std::move(message), begins ? SocketEventType::FightStart
                                                           : SocketEventType::FightMessage);
        getEventDispatcher()->dispatchEvent(&event);
    } catch (const std::exception&) {
        // A message that cannot be read is dropped.
    }
}

void BackgroundNode::socketDisconnect(SocketIOClient*, const std::string&) {
    socketDisconnected();
}

void BackgroundNode::onClose(SocketIOClient* client) {
    // A late report from a client that has been replaced is ignored, so it cannot tear down the
    // newer connection. onError keeps the same rule.
    if (client == socketClient.get()) {
        socketDisconnected();
    }
}

void BackgroundNode::onError(SocketIOClient* client, const std::string&) {
    if (client == socketClient.get()) {
        socketDisconnected();
    }
}

void BackgroundNode::socketDisconnected() {
    isSocketRegistered = false;
    // A lost session would be reconnected by the client itself; the countdown makes the next
    // connection instead, so the client is ended here.
    if (engine::RefPtr<SocketIOClient> client = std::move(socketClient)) {
        client->disconnect();
    }
}

// --- Purchases -------------------------------------------------------------------------------

void BackgroundNode::prepayCheck(const std::string& sku) {
    ShopItemBase* item = catalogueItemBySku(sku);
    if (!item) {
        return;
    }
    const GameOptions* options = GameOptions::getInstance();
    rapidjson::Document body(rapidjson::kObjectType);
    addMember(body, "ItemId", Json(item->getId()), body);
    addMember(body, "Market", Json(options->getMarketBits()), body);
    addMember(body, "ClientVersion", Json(options->getMinServerVersion()), body);
    sendOwnRequest(kCheckApi, body);
}

// Looks at the first journal entry whatever its state. Null means an empty journal or a product
// the catalogue does not hold at the moment.
ShopItemBase* BackgroundNode::getPendingPurchaseItem() const {
    const auto& entries = PurchaseJournal::getInstance()->entries();
    return entries.empty() ? nullptr : catalogueItemBySku(entries.front().sku);
}

void BackgroundNode::setConfirmRetryInterval(float seconds) {
    // Zero and negative values are ignored. A new interval applies from the next failure; waits
    // already counting down keep their length.
    if (seconds > 0) {
        confirmRetryInterval = seconds;
    }
}

void BackgroundNode::onInAppPurchaseEvent(engine::EventCustom* event) {
    // Events are matched by name, so the cast makes sure that the object really is a purchase
    // event before its fields are read.
    const auto* purchase = dynamic_cast<const InAppPurchaseEvent*>(event);
    if (!purchase) {
        return;
    }
    if (purchase->type == InAppPurchaseEventType::PurchaseCompleted) {
        purchaseCompleted(*purchase);
    } else if (purchase->type == InAppPurchaseEventType::ConsumptionCompleted) {
        consumptionCompleted(*purchase);
    }
}

void BackgroundNode::purchaseCompleted(const InAppPurchaseEvent& event) {
    PurchaseJournal* journal = PurchaseJournal::getInstance();
    const PurchaseJournal::Entry* known = journal->find(event.orderId);
    if (known && known->sku != event.sku) {
        std::clog << "purchase: a report names a journalled order with another product; "
                     "ignored\n";
        return;
    }
    // An order already in the journal is not recorded again, so a repeated report adds no second
    // entry.
    if (!known && !journal->record(event.sku, event.orderId, event.token)) {
        // Left unconsumed in the store, which reports it again at the next start.
        std::clog << "purchase: a report without a usable order id, or the journal is full\n";
        return;
    }
    PurchaseManager::getInstance()->purchaseCompleted(event.sku, event.orderId);
    if (known && known->state == PurchaseJournal::State::Confirmed) {
        // The store hands back an order the server confirmed before: consume it again now.
        consumptionWaits.erase(event.orderId);
    }
    // Called directly so that the confirmation can go out now instead of in the next frame.
    advancePurchases();
}

// Moves each journalled order as far as it can go. The first pass hands out consumed orders and
// asks the store to consume confirmed ones; the second sends at most one confirmation. It runs
// every frame, so a step that cannot be taken now is simply tried again later.
void BackgroundNode::advancePurchases() {
    updateProgressSprite();
    if (!hasSession()) {
        return;
    }
    PurchaseJournal* journal = PurchaseJournal::getInstance();
    // Copied: handing out goods and asking the store change the journal.
    const std::vector<PurchaseJournal::Entry> entries = journal->entries();
    for (const PurchaseJournal::Entry& entry : entries) {
        ShopItemBase* item = catalogueItemBySku(entry.sku);
        // The entry is a copy, so its order may have left the journal since; without the look-up
        // its goods could be handed out again. An order whose product is not in the catalogue
        // waits.
        if (!item || !journal->find(entry.orderId)) {
            continue;
        }
        if (entry.state == PurchaseJournal::State::Consumed) {
            handOutGoods(entry, item);
        } else if (entry.state == PurchaseJournal::State::Confirmed &&
                   consumptionWaits.count(entry.orderId) == 0) {
            askConsumption(entry);
        }
    }
    // The order under confirmation is held in the single purchaseOrderId, so a second request
    // would overwrite it and the first reply would be booked to the wrong order.
    if (confirmationsPaused || hasPendingRequest(kConfirmApi)) {
        return;
    }
    for (const PurchaseJournal::Entry& entry : journal->entries()) {
        const auto retry = confirmRetries.find(entry.orderId);
        // Orders in state Sent are not skipped here: one sent in an earlier run whose answer was
        // never journalled goes out again.
        if (entry.state == PurchaseJournal::State::Confirmed ||
            entry.state == PurchaseJournal::State::Consumed ||
            refusedOrders.count(entry.orderId) != 0 ||
            (retry != confirmRetries.end() && retry->second.secondsLeft > 0)) {
            continue;
        }
        const ShopItemBase* item = catalogueItemBySku(entry.sku);
        if (item && item->isPurchasable()) {
            // Passes a copy because sendBuyGem changes the journal this loop is walking over; the
            // loop ends straight afterwards.
            sendBuyGem(PurchaseJournal::Entry(entry), *item);
            return;
        }
        // Asked at most once until the next login resets the flag. The loop goes on, so an order
        // further down whose item is ready can still be sent.
        if (item && !storeDetailsAsked) {
            // Nothing else may have asked the store yet (a purchase handed back at start).
            storeDetailsAsked = true;
            ShopSystem::getInstance()->updateSKUsFromMarket();
        }
    }
}

void BackgroundNode::sendBuyGem(const PurchaseJournal::Entry& entry, const ShopItemBase& item) {
    const GameOptions* options = GameOptions::getInstance();
    // A price of 50000.75 goes out as 50000 in the first case; in the second, 4.99 goes out as
    // 4990000 micros.
    const int64_t amount = options->getFlavor() == kBackgroundNodeIranianFlavor
                               ? wholeAmount(item.getFinalPrice(Currency::RealMoney))
                               : item.getPriceMicros();
    rapidjson::Document body(rapidjson::kObjectType);
    addMember(body, "itemID", Json(item.getId()), body);
    addMember(body, "count", Json(1), body);
    addMember(body, "market", Json(options->getMarketBits()), body);
    addMember(body, "amount", Json(amount), body);
    addMember(body, "currency", textValue(item.getCurrencyCode(), body), body);
    addMember(body, "orderId", textValue(entry.orderId, body), body);
    addMember(body, "token", textValue(entry.token, body), body);
    // Journalled as sent before it goes: a kill from here on re-sends it, which the server
    // answers without crediting twice.
    PurchaseJournal::getInstance()->setState(entry.orderId, PurchaseJournal::State::Sent);
    // Set before the request is made, because both the success and the failure handler take the
    // order id from here.
    purchaseOrderId = entry.orderId;
    if (!trySendRequest(kConfirmApi, body, false, kEmptyPath)) {
        // A request that could not be sent gets no reply, so its failure is reported here and the
        // order enters the usual retry wait.
        requestFailed(kConfirmApi, FetchFailCause::None, Json());
        return;
    }
    if (FetchDataLayer* waitLayer = getPendingWaitLayer(kConfirmApi)) {
        waitLayer->setFailureOnLogout(true);
    }
}

void BackgroundNode::askConsumption(const PurchaseJournal::Entry& entry) {
    // The wait is noted before the store is asked, so a report without an order id that arrives
    // during the call still finds it. The value is the elapsed time, which update counts up to the
    // time-out. The journal stays at Confirmed until the report comes.
    consumptionWaits[entry.orderId] = 0;
    PurchaseManager::getInstance()->consumePurchase(entry.sku);
}

void BackgroundNode::confirmationFailed(FetchFailCause cause) {
    // Taking the id also empties the field, so no later reply can be booked to this order.
    const std::string orderId = std::exchange(purchaseOrderId, std::string());
    if (cause == FetchFailCause::LoggedOut) {
        // Sent again once the next login has loaded the session.
        confirmationsPaused = true;
        return;
    }
    showError(GameHelpers::getLocalString(kConfirmFailedKey));
    if (cause == FetchFailCause::UnknownMessage || cause == FetchFailCause::ForceMessageRefused) {
        // The server read it and said no: no retry in this run, but the journal keeps it.
        refusedOrders.insert(orderId);
        return;
    }
    // No answer the server stands by: try again, each time waiting twice as long.
    ConfirmRetry& retry = confirmRetries[orderId];
    // With an interval of 10 seconds the waits are 10, 20, 40 and 80 seconds, up to the cap: the
    // first failure uses the power 0 because the count is raised afterwards. Success removes the
    // entry, so the next wait would start small again.
    const float wait = confirmRetryInterval * std::pow(2.0f, static_cast<float>(retry.failures));
    retry.secondsLeft = std::min(wait, kMaxConfirmBackoffSeconds);
    retry.failures = std::min(retry.failures + 1, kMaxCountedFailures);
}

void BackgroundNode::consumptionCompleted(const InAppPurchaseEvent& event) {
    // The report's second text is the order id (or, from some stores, the token); without one
    // it is the oldest confirmed order of the product the store was asked to consume.
    std::optional<PurchaseJournal::Entry> consumed;
    for (const PurchaseJournal::Entry& entry : PurchaseJournal::getInstance()->entries()) {
        // The product must match even when the report names an order, and an order that is not
        // confirmed is passed over.
        if (entry.state != PurchaseJournal::State::Confirmed || entry.sku != event.sku) {
            continue;
        }
        const bool named = !event.orderId.empty() &&
                           (entry.orderId == event.orderId || entry.token == event.orderId);
        // Without an id, only an order that the store is currently being asked to consume can
        // match.
        const bool unnamed = event.orderId.empty() && consumptionWaits.count(entry.orderId) != 0;
        if (named || unnamed) {
            // Copied, because the journal entry is changed or removed below.
            consumed = entry;
            break;
        }
    }
    if (!consumed) {
        // Not an order the server confirmed: no goods, and the journal stays as it is.
        return;
    }
    consumptionWaits.erase(consumed->orderId);
    confirmRetries.erase(consumed->orderId);
    PurchaseManager::getInstance()->consumptionCompleted(consumed->sku);
    if (ShopItemBase* item = catalogueItemBySku(consumed->sku)) {
        handOutGoods(*consumed, item);
    } else {
        // The catalogue went (a log-out): the goods wait for it.
        PurchaseJournal::getInstance()->setState(consumed->orderId,
                                                 PurchaseJournal::State::Consumed);
    }
    updateProgressSprite();
}

void BackgroundNode::handOutGoods(const PurchaseJournal::Entry& entry, ShopItemBase* item) {
    // Out of the journal first: the goods are handed out once, never again after a kill.
    PurchaseJournal::getInstance()->remove(entry.orderId);
    trackPurchase(item);
    PurchaseManager::getInstance()->shopItemPurchased(item, 0);
    itemBoughtPending = true;
}

// Shows the sprite while at least one order is neither refused nor without a catalogue item.
// advancePurchases calls this before its session test, so the sprite is kept up to date while
// logged out too.
void BackgroundNode::updateProgressSprite() {
    bool waiting = false;
    for (const PurchaseJournal::Entry& entry : PurchaseJournal::getInstance()->entries()) {
        waiting =
            waiting || (refusedOrders.count(entry.orderId) == 0 && catalogueItemBySku(entry.sku));
    }
    purchaseProgressSprite->setVisible(waiting);
}

// Sends one business event for every item handed out. Packages send more: the two special
// sub-types have a plain event of their own, and the others a revenue event named after the
// currency they mainly hold.
void BackgroundNode::trackPurchase(ShopItemBase* item) {
    if (item->isOfType(ShopItemType::Package)) {
        if (item->getSubType() == kOfferPackageSubType) {
            AnalyticsWrapper::trackEvent("specialOffer_purchase");
        } else if (item->getSubType() == kBackgroundNodePiggyBankSubType) {
            AnalyticsWrapper::trackEvent("piggy_bank_purchase");
        } else {
            const auto* package = dynamic_cast<const PackageShopItem*>(item);
            // An item of type Package that is not a PackageShopItem counts as 0, which
            // revenueEventName turns into buy_package.
            const int mainCurrency = package ? package->getMainContainedCurrency() : 0;
            if (const char* name = revenueEventName(mainCurrency)) {
                // Micros are millionths of the currency unit, so 4990000 is reported as 4.99.
                AnalyticsWrapper::trackRevenueEvent(
                    name, item->getCurrencyCode(),
                    static_cast<double>(item->getPriceMicros()) / 1000000.0);
                const int64_t id = item->getId();
                if (mainCurrency == static_cast<int>(Currency::Gem) && id >= kFirstGemPackageId &&
                    id <= kLastGemPackageId) {
                    AnalyticsWrapper::trackEvent("purchase_gem" +
                                                 std::to_string(id - kFirstGemPackageId + 1));
                }
            }
        }
    }
    BusinessEvent business;
    business.currency = item->getCurrencyCode();
    // The amount is in hundredths. Rounding comes first because a float of 4.99 times 100 lies
    // slightly under 499 and would otherwise be cut to 498.
    business.amount = static_cast<int>(
        wholeAmount(std::round(static_cast<double>(item->getFinalPriceInRealMoney()) * 100)));
    business.itemType = "shop";
    business.itemId = item->getSku();
    business.cartType = "shop";
    AnalyticsService::getInstance()->addBusinessEvent(business);
}

// --- Saved game ------------------------------------------------------------------------------

void BackgroundNode::checkSavedGame() {
    const std::string& savedPlayerId = MigrationSystem::getInstance()->savedGameUserId;
    // Nothing is asked when there is no saved game or when it already belongs to the player who is
    // logged in.
    if (savedPlayerId.empty() || savedPlayerId == UserSystem::getInstance()->playerIdText) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    addMember(body, "userid", textValue(savedPlayerId, body), body);
    sendOwnRequest(kSavedGameApi, body);
}

// --- Replies ---------------------------------------------------------------------------------

void BackgroundNode::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    if (apiName == kCheckApi) {
        // A reply without data or without a string SKU opens no purchase flow.
        const Json& sku =
            backgroundNodeMemberOrNull(backgroundNodeMemberOrNull(reply, "data"), "sku");
        if (sku.IsString()) {
            PlatformHelper::beginPurchaseFlow(std::string(sku.GetString(), sku.GetStringLength()));
        }
    } else if (apiName == kConfirmApi) {
        const std::string orderId = std::exchange(purchaseOrderId, std::string());
        // The server has answered, so the failure count and the wait of this order are dropped.
        confirmRetries.erase(orderId);
        PurchaseJournal* journal = PurchaseJournal::getInstance();
        // Journalled as confirmed before anything is handed out or consumed.
        if (journal->setState(orderId, PurchaseJournal::State::Confirmed)) {
            // The entry is dereferenced without a test because setState has just succeeded on the
            // same order id. It is copied so that later journal changes do not reach it.
            const PurchaseJournal::Entry entry = *journal->find(orderId);
            if (ShopItemBase* item = catalogueItemBySku(entry.sku)) {
                const auto* package = dynamic_cast<const PackageShopItem*>(item);
                // A chest id of 0 means the package has no chest. The chest is opened from the
                // data of this reply, at confirmation, without waiting for the store to consume
                // the order.
                if (package && package->getChestId() != 0) {
                    ChestSystem::getInstance()->openOfferChestImmediately(
                        backgroundNodeMemberOrNull(reply, "data"),
                        ChestType{package->getChestId()});
                }
                if (item->getSubType() == kOfferPackageSubType) {
                    ChestSystem::getInstance()->resetOffer();
                }
            }
            // Asked even when the catalogue does not hold the product: consuming needs only the
            // SKU, and the goods can follow later.
            askConsumption(entry);
        }
    } else if (apiName == kSavedGameApi) {
        // Member names are case-sensitive: this API answers under Data, while the two shop APIs
        // are read under data.
        if (reply.IsObject() && reply.HasMember("Data")) {
            MigrationSystem::getInstance()->loadCenterSavedGameData(reply["Data"]);
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

// A request that cannot be sent is handled as a failure with no cause and a null reply. It goes to
// requestFailed, not sendRequestFailed, so the base class is not told of a failed request.
void BackgroundNode::sendOwnRequest(const std::string& apiName, const Json& body) {
    if (!trySendRequest(apiName, body, false, kEmptyPath)) {
        requestFailed(apiName, FetchFailCause::None, Json());
    }
}

void BackgroundNode::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                       const Json& reply) {
    requestFailed(apiName, cause, reply);
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

void BackgroundNode::requestFailed(const std::string& apiName, FetchFailCause cause,
                                   const Json& reply) {
    if (apiName == kCheckApi) {
        // The check has no order in the journal yet, so there is nothing to retry; only the sprite
        // is brought up to date.
        updateProgressSprite();
    } else if (apiName == kConfirmApi) {
        confirmationFailed(cause);
    } else if (apiName == kSavedGameApi) {
        const Json& msg = backgroundNodeMemberOrNull(reply, "Msg");
        // The string_view makes this a comparison of contents; two plain char pointers would
        // compare addresses. A null reply gives a null Msg and stops at the first test.
        if (msg.IsString() && msg.GetString() == std::string_view(kInvalidSavedUser)) {
            // The server does not know the saved player, so the saved account data is updated with
            // the id of the current one.
            PlatformHelper::updateAcountSavedData(UserSystem::getInstance()->playerIdText);
        }
    }
}

}  // namespace Galdora
