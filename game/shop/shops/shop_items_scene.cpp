/*
 * Keeps the card shop current through requests: entering the screen asks for the offer, the reply
 * fills the offers and their cards, and a one-second tick counts down and asks again once the
 * deadline passes. A touched buy button is matched to its offer, checked against the player's gold
 * and sent as a purchase, whose reply books the cards and then brings the next state of the offer.
 * The cards are given plain pointers to the offers, so they are removed before the offers are
 * freed.
 */
#include "game/shop/shops/shop_items_scene.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>

#include "engine/runtime/director.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/shop_item_card.h"

namespace Galdora {

namespace {

constexpr float kHeaderSize = 6;
constexpr float kLiveOpSize = 8;
constexpr float kDeadlineSize = 9;
// The gold of the buy body ("currency") and the analytics ids of one card and of all.
constexpr int kGoldCurrency = 3;
// Where the cards of a row start and how high they stand in it.
constexpr float kCardsWidth = ShopItemCard::kColumnWidth * ShopItemsScene::kCardsPerRow;
constexpr float kCardBottom = 80;

}  // namespace

engine::Scene* ShopItemsScene::createScene() {
    return createSceneWith(create());
}

ShopItemsScene* ShopItemsScene::create() {
    return engine::createRef(new ShopItemsScene(), [](ShopItemsScene* s) { return s->init(); });
}

bool ShopItemsScene::init() {
    return initBackground() && buildTimerBox() && initList(kPageViewEvent);
}

bool ShopItemsScene::buildTimerBox() {
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _timerBox = engine::Sprite::createWithSpriteFrameName(kTimerBoxFrame);
    if (!_timerBox) {
        return false;
    }
    _timerBox->setAnchorPoint(engine::Vec2(0, 0));
    _timerBox->setPosition(origin + engine::Vec2(0, view.height / 2));
    addChild(_timerBox, 1);
    // The labels are placed by the box's own size, and one that cannot be created is skipped
    // without failing the screen; only a missing box does that.
    const engine::Size box = _timerBox->getContentSize();
    if (gdLabel* header = gdLabel::createByKey(kHeaderKey, kHeaderSize, LabelStyle::FirstOutline)) {
        header->setPosition(box.width / 2, box.height * 0.8f);
        _timerBox->addChild(header);
    }
    const std::string liveOp =
        LiveOpsSystem::getInstance()->getEventStringByType(LiveOpsType::CardShopRefresh);
    // The event label is made only when the event has a text at build time; oneSecondUpdate may
    // remove it later but does not create it.
    if (!liveOp.empty()) {
        _liveOpLabel = gdLabel::create(liveOp, kLiveOpSize, LabelStyle::FirstOutline);
        if (_liveOpLabel) {
            _liveOpLabel->setPosition(box.width / 2, box.height * 0.5f);
            _timerBox->addChild(_liveOpLabel);
        }
    }
    _deadlineLabel = gdLabel::create("", kDeadlineSize, LabelStyle::FirstOutline);
    if (_deadlineLabel) {
        _deadlineLabel->setPosition(box.width / 2, box.height * 0.25f);
        _timerBox->addChild(_deadlineLabel);
    }
    return true;
}

// Requests

void ShopItemsScene::fetchDataFromServer() {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("level", UserSystem::getInstance()->level, body.GetAllocator());
    sendRequest(kOfferRequest, body, true);
}

void ShopItemsScene::sendBuyCardRequest(int itemId, bool bulk) {
    const auto* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(itemId);
    if (!item) {
        return;
    }
    // What the reply handler needs is kept here, because it is given only the api name and the
    // reply.
    _pendingItemId = itemId;
    _pendingBulk = bulk;
    const int index = getShopItemDataIndexById(itemId);
    _pendingOffer.reset();
    if (index >= 0) {
        // A copy, not a pointer: a later reply and a passed deadline both free the offers in
        // _items.
        _pendingOffer = *_items[static_cast<size_t>(index)];
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // The offer may carry the id of the player's own item, put there by updateDataFromServer, so
    // the body takes the base id of the looked-up item.
    body.AddMember("itemId", item->getBaseItemId(), allocator);
    body.AddMember("currency", kGoldCurrency, allocator);
    // The server reads the flag as a text.
    body.AddMember("bulk", rapidjson::StringRef(bulk ? "true" : "false"), allocator);
    sendRequest(kBuyRequest, body, true);
}

// Touches

ShopItemsSceneData* ShopItemsScene::offerOf(engine::Ref* sender) const {
    const auto* node = dynamic_cast<engine::Node*>(sender);
    const void* data = node ? node->getUserData() : nullptr;
    // The pointer is only compared, never followed, since the offer it points to may already be
    // freed. Null matches nothing, as _items holds no null.
    for (const auto& item : _items) {
        if (item.get() == data) {
            return item.get();
        }
    }
    // A button of an offer that a later reply replaced.
    return nullptr;
}

void ShopItemsScene::buyCallback(engine::Ref* sender) {
    ShopItemsSceneData* offer = offerOf(sender);
    if (!offer) {
        return;
    }
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    const int gold = UserSystem::getInstance()->getCurrency(Currency::Gold);
    // With 500 gold and cards of 200, 300 and 400 left, one card costs 200 and is requested, while
    // all cost 900 and open the popup. A button short of gold does not fall back to the other kind
    // of purchase.
    if (tag == ShopItemCard::kBuyAllTag && gold >= offer->getBulkPrice()) {
        sendBuyCardRequest(offer->getItemId(), true);
    } else if (tag == ShopItemCard::kBuyOneTag && gold >= offer->getPriceForCurrentIndex()) {
        sendBuyCardRequest(offer->getItemId(), false);
    } else {
        // The counted reference keeps the screen alive for as long as the popup holds the
        // callback.
        engine::RefPtr<ShopItemsScene> self(this);
        ScreenOpeners::get().pleaseBuyPopup(
            this, static_cast<int>(PleaseBuyPopupType::GoldMissing),
            [self](engine::Ref* button) { self->buyCurrencyCallback(button); }, sender);
    }
}

void ShopItemsScene::buyCurrencyCallback(engine::Ref* sender) {
    // The whole check runs again: an offer replaced meanwhile ends it quietly, and gold still
    // short opens the popup once more.
    buyCallback(sender);
}

// The offer

int ShopItemsScene::getShopItemDataIndexById(int itemId) const {
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i]->getItemId() == itemId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ShopItemsScene::isItemNew(int itemId) {
    const InventorySystem* inventory = InventorySystem::getInstance();
    for (ShopItemType type : {ShopItemType::Armor, ShopItemType::Weapon}) {
        const std::vector<int> owned = inventory->getAllUserItems(type);
        if (std::find(owned.begin(), owned.end(), itemId) != owned.end()) {
            return false;
        }
    }
    return true;
}

void ShopItemsScene::clearList() {
    // The cards go before the offers they show.
    _cards.clear();
    if (_list) {
        _list->removeAllItems();
    }
}

void ShopItemsScene::updateDataFromServer(const rapidjson::Value& reply) {
    if (!reply.IsObject()) {
        return;
    }
    const auto found = reply.FindMember("data");
    if (found == reply.MemberEnd() || !found->value.IsObject()) {
        return;
    }
    const rapidjson::Value& data = found->value;
    // Nothing is cleared until the reply has proved to hold a data object, so a malformed one
    // leaves the shown offer in place. From here on, missing cards mean an empty shop.
    clearList();
    _items.clear();
    const auto deadline = data.FindMember("deadline");
    if (deadline != data.MemberEnd() && deadline->value.IsInt64()) {
        _deadline = deadline->value.GetInt64();
    }
    const auto cards = data.FindMember("cards");
    if (cards != data.MemberEnd() && cards->value.IsObject()) {
        const InventorySystem* inventory = InventorySystem::getInstance();
        for (const auto& member : cards->value.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            char* end = nullptr;
            const long id = std::strtol(name.c_str(), &end, 10);
            // The whole key has to be a number that fits an int: "12" passes, "12a" stops at the
            // a, and an empty key needs its own test because strtol leaves end on the terminator.
            if (name.empty() || *end != '\0' || id != static_cast<int>(id)) {
                continue;
            }
            int itemId = static_cast<int>(id);
            // An item the player already has is listed under the id of that entry, so later
            // lookups by item id must use it and not the key.
            if (const RoosterShopItem* owned = inventory->getUserItem(itemId)) {
                itemId = static_cast<int>(owned->getId());
            }
            auto offer = std::make_unique<ShopItemsSceneData>();
            offer->init(itemId, member.value);
            _items.push_back(std::move(offer));
        }
    }
    resetView();
}

void ShopItemsScene::resetView() {
    clearList();
    if (!_list) {
        return;
    }
    const float width = _list->getContentSize().width;
    engine::ui::Layout* row = nullptr;
    int inRow = 0;
    for (const auto& offer : _items) {
        ShopItemCard* card = ShopItemCard::create();
        if (!card) {
            continue;
        }
        row = rowWithRoom(row, inRow, kCardsPerRow, kRowHeight);
        card->updateItem(offer.get(), inRow, nullptr);
        // The cards are the screen's own children.
        card->setBuySelector([this](engine::Ref* sender) { buyCallback(sender); });
        // Each card gets the same position, the left edge of a block centred in the list; inRow,
        // given to updateItem above, is what tells the columns apart.
        card->setPosition((width - kCardsWidth) / 2, kCardBottom);
        row->addChild(card);
        _cards.push_back(card);
        ++inRow;
    }
}

// Replies

void ShopItemsScene::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    if (apiName == kOfferRequest) {
        updateDataFromServer(reply);
    } else if (apiName == kBuyRequest) {
        AnalyticsWrapper::trackEvent(kBuyEvent);
        // Asked before buyOne or buyBulk adds the cards, since afterwards the item could already
        // count as owned.
        if (isItemNew(_pendingItemId)) {
            AnalyticsWrapper::trackEvent(kNewItemEvent);
        }
        // The shown offer when it is still the one the request was made for, else the copy kept
        // of it (the deadline emptied or replaced the offers meanwhile).
        const int index = getShopItemDataIndexById(_pendingItemId);
        ShopItemsSceneData* offer = _pendingOffer ? &*_pendingOffer : nullptr;
        if (index >= 0 && _pendingOffer) {
            ShopItemsSceneData* shown = _items[static_cast<size_t>(index)].get();
            // The same item may be back in a newer offer. If the request was made at 1 bought and
            // the new offer stands at 0, the two differ and the copy is booked, leaving the new
            // count alone.
            if (shown->getBought() == _pendingOffer->getBought() &&
                shown->getPrices() == _pendingOffer->getPrices()) {
                offer = shown;
            }
        }
        _pendingOffer.reset();
        if (offer) {
            if (_pendingBulk) {
                offer->buyBulk();
                AnalyticsWrapper::trackEvent(kBulkEvent);
            } else {
                offer->buyOne();
                AnalyticsWrapper::trackEvent(kSingleEvent);
            }
        }
        // Must follow the booking: it can free the offers in _items, and offer may point to one of
        // them.
        updateDataFromServer(reply);
        if (reply.IsObject() && reply.HasMember("data") && reply["data"].IsObject()) {
            UserSystem::getInstance()->updateWallet(
                reply["data"], EGAItemTypes::itemPURCHASE,
                _pendingBulk ? EGAItemId::bulkCard : EGAItemId::singleCard, true);
        }
    }
    if (apiName == kOfferRequest || apiName == kBuyRequest) {
        // Shows the new time at once instead of at the next tick.
        oneSecondUpdate();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

// Timers and the stage

void ShopItemsScene::oneSecondUpdate() {
    if (_liveOpLabel &&
        LiveOpsSystem::getInstance()->getEventStringByType(LiveOpsType::CardShopRefresh).empty()) {
        _liveOpLabel->removeFromParent();
        _liveOpLabel = nullptr;
    }
    // Zero means that no deadline is known yet or that the next offer has already been asked for.
    if (_deadline <= 0) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    if (now >= _deadline) {
        // Reset before the request, so the ticks until the reply return early and do not ask again
        // each second.
        _deadline = 0;
        clearList();
        _items.clear();
        fetchDataFromServer();
    } else if (_deadlineLabel) {
        _deadlineLabel->setString(GameHelpers::GetTimeFormattedShort(_deadline - now));
    }
}

void ShopItemsScene::onEnter() {
    ShopListScene::onEnter();
    schedule([this](float) { oneSecondUpdate(); }, 1, kTimerKey);
    fetchDataFromServer();
}

}  // namespace Galdora
