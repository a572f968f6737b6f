#include "game/app/background_node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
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
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/roosters/package_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/purchase_manager.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using engine::SocketIOClient;

constexpr const char* kCheckApi = "shop_package_check";
constexpr const char* kConfirmApi = "shop_package_confirm";
constexpr const char* kSavedGameApi = "user_migration_info";
constexpr const char* kItemBoughtKey = "ITEM_BOUGHT";
constexpr const char* kConfirmFailedKey = "ADD_GEM_FAILED";
constexpr const char* kInvalidSavedUser = "INVALID_USER";

constexpr int kIranianFlavor = 1;
constexpr int kOfferPackageSubType = 43;
constexpr int kPiggyBankSubType = 42;
// Gem packages whose purchases have an event of their own, "purchase_gem1" onwards.
constexpr int64_t kFirstGemPackageId = 30001;
constexpr int64_t kLastGemPackageId = 30005;

BackgroundNode* gInstance = nullptr;

// The JSON text of a socket message: a message the server sent as a JSON string that holds the
// JSON text is that string decoded. None when such a string does not decode.
std::optional<std::string> socketMessageText(const std::string& text) {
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
    message = std::move(*decoded);
    return ParserHelper::parseDocument(message, document);
}

const Json& memberOrNull(const Json& object, const char* key) {
    static const Json null;
    if (!object.IsObject()) {
        return null;
    }
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? null : it->value;
}

// The first catalogue item that sells the store product.
ShopItemBase* catalogueItemBySku(const std::string& sku) {
    for (ShopItemBase* item : ShopSystem::getInstance()->getAllItems()) {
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

std::string localized(const char* key) {
    return GameOptions::getInstance()->getLocalizedString(std::string(key));
}

void addMember(Json& object, const char* name, Json value, rapidjson::Document& document) {
    object.AddMember(rapidjson::StringRef(name), value, document.GetAllocator());
}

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

BackgroundNode* BackgroundNode::getInstance() {
    return gInstance;
}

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
    purchaseProgressSprite->setAnchorPoint(engine::Vec2(1, 0.5f));
    purchaseProgressSprite->setPosition(origin.x + visible.width,
                                        origin.y + visible.height - kProgressSpriteTopMargin);
    purchaseProgressSprite->setVisible(false);
    addChild(purchaseProgressSprite, kProgressSpriteZOrder, kProgressSpriteTag);

    purchaseListener = engine::EventListenerCustom::create(
        InAppPurchaseEvent::kName,
        [this](engine::EventCustom* event) { onInAppPurchaseEvent(event); });
    getEventDispatcher()->addEventListenerWithFixedPriority(purchaseListener.get(),
                                                            kPurchaseListenerPriority);
    scheduleUpdate();
    gInstance = this;
    registerConnection();
    wireHooks();
    return true;
}

BackgroundNode::~BackgroundNode() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
    if (socketClient) {
        socketClient->disconnect();
    }
    if (engine::Director::hasInstance()) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (engine::EventListener* listener :
             {static_cast<engine::EventListener*>(purchaseListener.get()),
              static_cast<engine::EventListener*>(touchListener.get())}) {
            if (listener) {
                dispatcher->removeEventListener(listener);
            }
        }
    }
}

// The systems that queue toasts, change the retry interval or ask for the saved-game check
// reach the node through these hooks once it exists.
void BackgroundNode::wireHooks() {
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
    if (!touchListener) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    }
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
    if (savedGameCheckPending) {
        savedGameCheckPending = false;
        checkSavedGame();
    }
    if (confirmRetryTimer < confirmRetryInterval) {
        confirmRetryTimer += dt;
        if (confirmRetryTimer >= confirmRetryInterval) {
            sendBuyGem();
        }
    }
    if (itemBoughtPending) {
        showMessage(localized(kItemBoughtKey));
        itemBoughtPending = false;
    }
    if (!messageQueue.empty()) {
        const MessageData message = std::move(messageQueue.front());
        messageQueue.pop_front();
        if (auto* popup = MessagePopup::create(message.text, message.type == MESSAGE_TYPE_ERROR)) {
            addChild(popup, kMessageZOrder);
        }
    }
    updateConnection(dt);
}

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
        connectCountdown = kFirstConnectDelay;
        return;
    }
    if (isSocketRegistered) {
        return;
    }
    if (connectCountdown > 0) {
        connectCountdown -= dt;
    }
    if (connectCountdown <= 0) {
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

void BackgroundNode::socketConnect(SocketIOClient* client, const std::string&) {
    const auto json = [this](SocketIOClient* c, const std::string& t) { socketJson(c, t); };
    client->on("clan_message", json);
    client->on("global_message", json);
    client->on("pong", json);
    client->on("fight_activity",
               [this](SocketIOClient* c, const std::string& t) { fightSocketJson(c, t); });
    client->on("register_callback",
               [this](SocketIOClient* c, const std::string& t) { socketRegisterCallback(c, t); });
    reconnectSocket();
}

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

void BackgroundNode::forceReconnectSocket() {
    if (socketClient) {
        socketDisconnected();
    }
    establishSocketConnection();
}

void BackgroundNode::emitSocketMessage(const std::string& event, const std::string& text) {
    if (socketClient) {
        socketClient->emit(event, text);
    }
}

void BackgroundNode::socketRegisterCallback(SocketIOClient*, const std::string& text) {
    std::string message;
    rapidjson::Document document;
    if (readSocketMessage(text, message, document) && memberOrNull(document, "Msg").IsString()) {
        isSocketRegistered = true;
    }
}

void BackgroundNode::socketJson(SocketIOClient*, const std::string& text) {
    try {
        std::string message;
        rapidjson::Document document;
        if (!readSocketMessage(text, message, document) ||
            !memberOrNull(document, "type").IsNumber()) {
            return;
        }
        const int type = ParserHelper::getValueByKey<int>(document, "type");
        CustomSocketEvent event(std::move(message), static_cast<SocketEventType>(type));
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
        const Json& payload = memberOrNull(document, "PayLoad");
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

ShopItemBase* BackgroundNode::getPendingPurchaseItem() const {
    return pendingPurchaseItem ? ShopSystem::getInstance()->getItemById(*pendingPurchaseItem)
                               : nullptr;
}

void BackgroundNode::setConfirmRetryInterval(float seconds) {
    if (!(seconds > 0)) {
        return;
    }
    const bool retryDue = confirmRetryTimer < confirmRetryInterval;
    confirmRetryInterval = seconds;
    if (!retryDue) {
        confirmRetryTimer = seconds;
    } else if (confirmRetryTimer >= seconds) {
        // Past the new interval already: wait one whole new interval.
        confirmRetryTimer = 0;
    }
}

void BackgroundNode::onInAppPurchaseEvent(engine::EventCustom* event) {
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
    const ReportedPurchase purchase{event.sku, event.orderId, event.token};
    if (std::find(waitingPurchases.begin(), waitingPurchases.end(), purchase) !=
        waitingPurchases.end()) {
        return;
    }
    const bool again = pendingPurchaseItem && purchase == currentPurchase;
    if (pendingPurchaseItem && (pendingPurchaseConfirmed || hasPendingRequest(kConfirmApi))) {
        // The server has the pending purchase: its reply and its consumption stay with it, and
        // the new one waits its turn.
        if (!again) {
            waitingPurchases.push_back(purchase);
        }
        return;
    }
    if (pendingPurchaseItem && !again) {
        // Not confirmed nor being confirmed: the new one goes now, the pending one next.
        waitingPurchases.push_front(currentPurchase);
    }
    startConfirmation(purchase);
}

void BackgroundNode::startConfirmation(const ReportedPurchase& purchase) {
    currentPurchase = purchase;
    pendingPurchaseConfirmed = false;
    PurchaseManager::getInstance()->purchaseCompleted(purchase.sku, purchase.orderId);
    ShopItemBase* item = catalogueItemBySku(purchase.sku);
    if (!item) {
        return;
    }
    pendingPurchaseItem = static_cast<int>(item->getId());
    sendBuyGem();
}

void BackgroundNode::sendBuyGem() {
    ShopItemBase* item = getPendingPurchaseItem();
    if (!item) {
        return;
    }
    purchaseProgressSprite->setVisible(true);
    if (!item->isPurchasable()) {
        // The store's details have not come yet: try again after the interval.
        confirmRetryTimer = 0;
        return;
    }
    const GameOptions* options = GameOptions::getInstance();
    const int64_t amount = options->getFlavor() == kIranianFlavor
                               ? wholeAmount(item->getFinalPrice(Currency::RealMoney))
                               : item->getPriceMicros();
    rapidjson::Document body(rapidjson::kObjectType);
    addMember(body, "itemID", Json(item->getId()), body);
    addMember(body, "count", Json(1), body);
    addMember(body, "market", Json(options->getMarketBits()), body);
    addMember(body, "amount", Json(amount), body);
    addMember(body, "currency", textValue(item->getCurrencyCode(), body), body);
    addMember(body, "orderId", textValue(currentPurchase.orderId, body), body);
    addMember(body, "token", textValue(currentPurchase.token, body), body);
    sendOwnRequest(kConfirmApi, body);
}

void BackgroundNode::consumptionCompleted(const InAppPurchaseEvent& event) {
    PurchaseManager::getInstance()->consumptionCompleted(event.sku);
    ShopItemBase* item = getPendingPurchaseItem();
    // The store may finish another product (an older purchase); its goods are not this item's.
    if (!item || event.sku != item->getSku()) {
        return;
    }
    trackPurchase(item);
    PurchaseManager::getInstance()->shopItemPurchased(item, 0);
    pendingPurchaseItem.reset();
    purchaseProgressSprite->setVisible(false);
    itemBoughtPending = true;
    while (!pendingPurchaseItem && !waitingPurchases.empty()) {
        const ReportedPurchase next = waitingPurchases.front();
        waitingPurchases.pop_front();
        startConfirmation(next);
    }
}

void BackgroundNode::trackPurchase(ShopItemBase* item) {
    if (item->isOfType(ShopItemType::Package)) {
        if (item->getSubType() == kOfferPackageSubType) {
            AnalyticsWrapper::trackEvent("specialOffer_purchase");
        } else if (item->getSubType() == kPiggyBankSubType) {
            AnalyticsWrapper::trackEvent("piggy_bank_purchase");
        } else {
            const auto* package = dynamic_cast<const PackageShopItem*>(item);
            const int mainCurrency = package ? package->getMainContainedCurrency() : 0;
            if (const char* name = revenueEventName(mainCurrency)) {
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
        const Json& sku = memberOrNull(memberOrNull(reply, "data"), "sku");
        if (sku.IsString()) {
            PlatformHelper::beginPurchaseFlow(std::string(sku.GetString(), sku.GetStringLength()));
        }
    } else if (apiName == kConfirmApi) {
        confirmRetryTimer = confirmRetryInterval;
        pendingPurchaseConfirmed = true;
        if (ShopItemBase* item = getPendingPurchaseItem()) {
            const auto* package = dynamic_cast<const PackageShopItem*>(item);
            if (package && package->getChestId() != 0) {
                ChestSystem::getInstance()->openOfferChestImmediately(
                    memberOrNull(reply, "data"), ChestType{package->getChestId()});
            }
            if (item->getSubType() == kOfferPackageSubType) {
                ChestSystem::getInstance()->resetOffer();
            }
        }
        PurchaseManager::getInstance()->consumePurchase();
    } else if (apiName == kSavedGameApi) {
        if (reply.IsObject() && reply.HasMember("Data")) {
            MigrationSystem::getInstance()->loadCenterSavedGameData(reply["Data"]);
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void BackgroundNode::sendOwnRequest(const std::string& apiName, const Json& body) {
    if (!trySendRequest(apiName, body, false, kEmptyPath)) {
        requestFailed(apiName, Json());
    }
}

void BackgroundNode::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                       const Json& reply) {
    requestFailed(apiName, reply);
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

void BackgroundNode::requestFailed(const std::string& apiName, const Json& reply) {
    if (apiName == kCheckApi) {
        purchaseProgressSprite->setVisible(false);
    } else if (apiName == kConfirmApi) {
        showError(localized(kConfirmFailedKey));
        confirmRetryTimer = 0;
    } else if (apiName == kSavedGameApi) {
        const Json& msg = memberOrNull(reply, "Msg");
        if (msg.IsString() && msg.GetString() == std::string_view(kInvalidSavedUser)) {
            PlatformHelper::updateAcountSavedData(UserSystem::getInstance()->playerIdText);
        }
    }
}

}  // namespace Galdora
