/*
 * Plays the reveal of a chest's contents: a reply, or a made-up set of cards for the preview,
 * becomes a list of card records that are shown one at a time. The rewards are booked before the
 * show starts, so touches and animations only change what is displayed. s_openingState drives the
 * flow: the chest animation ends, a card flies out, its bar counts up, and a touch either finishes
 * the moving card or brings the next one, until all are shown and a touch closes the popup. A
 * repeating timer, the touch handler and the chest's completion listener all act on that state
 * together with _currentIndex.
 */
#include "game/shop/chests/chest_opening_popup.h"

#include <algorithm>
#include <optional>

#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/shop_item_card.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

// Loaded by start before buildScene, which creates its sprites by frame name.
const char* const kChestOpeningSheets[] = {"Arsenal",     "ChestOpening", "ShopScene",
                                           "SharedPopup", "TopBar",       "CommonAssets"};
constexpr int kGemSubType = 41;
constexpr int kGoldSubType = 50;
// Positions are fractions of the visible size. In a 1000 x 600 view the chest stands at (700,
// 150), the row of shown cards starts at (100, 90) and a new card flies to about (222, 420), each
// offset by the visible origin.
constexpr float kChestBackX = 0.7f;
constexpr float kChestBackY = 0.25f;
constexpr float kSpawnRise = 75;
constexpr float kRowX = 0.1f;
constexpr float kChestOpeningRowY = 0.15f;
constexpr float kChestOpeningCounterSize = 15;
constexpr float kChestOpeningCardStep = 0.1f;
constexpr float kFlightTargetX = 1 / 4.5f;
constexpr float kFlightTargetY = 0.7f;
// The preview: up to six armour and weapon cards of the catalogue's first gear ids, 10 to 60
// cards each, counting twice as fast.
constexpr int kMockFirstItem = 1001;
constexpr int kMockLastItem = 1199;
constexpr size_t kMockCards = 6;
constexpr int kMockFewestCards = 10;
constexpr int kMockMostCards = 60;
constexpr float kMockBarInterval = 0.05f;

bool chestOpeningTutorialRuns() {
    return UserSystem::getInstance()->getIsTutorial();
}

// The analytics event of a bought chest type; none for the others.
const char* purchaseEvent(ChestType type) {
    switch (static_cast<int>(type)) {
        case 6:
            return "purchase_chest_1";
        case 8:
            return "purchase_chest_2";
        case 9:
            return "purchase_chest_3";
        default:
            return nullptr;
    }
}

// The first catalogue package of the subtype (a currency reward's card).
ShopItemBase* firstPackage(int subType) {
    const std::vector<ShopItemBase*> items =
        ShopSystem::getInstance()->getItemsByTypeAndSubType(ShopItemType::Package, subType);
    // Null when the shop has no such package; readCards then leaves that currency without a card
    // but still accepts the reply.
    return items.empty() ? nullptr : items.front();
}

}  // namespace

engine::Scene* ChestOpeningPopup::createScene(const rapidjson::Value& data, ChestType type,
                                              int chestId) {
    return createSceneWith(create(data, type, chestId));
}

ChestOpeningPopup* ChestOpeningPopup::create(const rapidjson::Value& data, ChestType type,
                                             int chestId) {
    return engine::createRef(new ChestOpeningPopup(),
                             [&](ChestOpeningPopup* p) { return p->init(data, type, chestId); });
}

// The order matters: readCards only fills _cards, so a reply it rejects has changed neither wallet
// nor inventory. Once the wallet has accepted the reply, nothing after it can fail, and start may
// remove the chest.
bool ChestOpeningPopup::init(const rapidjson::Value& data, ChestType type, int chestId) {
    if (!data.IsObject() || !readCards(data) ||
        !LayerExtension::initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    // The wallet first: it changes nothing when it does not read, so a malformed reply leaves
    // both the wallet and the inventory as they were.
    if (!UserSystem::getInstance()->updateWallet(data, EGAItemTypes::chestPURCHASE,
                                                 EGAItemId::chestOpening, false)) {
        return false;
    }
    addCardsToInventory();
    start(type, chestId, kBarInterval);
    return true;
}

ChestOpeningPopup* ChestOpeningPopup::createMock(int chestId) {
    return engine::createRef(new ChestOpeningPopup(),
                             [&](ChestOpeningPopup* p) { return p->initMock(chestId); });
}

// The preview skips the wallet but otherwise takes the real path: its cards go into the inventory
// and a non-negative chestId is removed from ChestSystem.
bool ChestOpeningPopup::initMock(int chestId) {
    if (!LayerExtension::initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    ShopSystem* shop = ShopSystem::getInstance();
    // Ends at six matches or at the last id, whichever comes first, so a small catalogue just
    // gives a shorter show.
    for (int id = kMockFirstItem; id <= kMockLastItem && _cards.size() < kMockCards; ++id) {
        const ShopItemBase* item = shop->getItemById(id);
        if (item && (item->isOfType(ShopItemType::Weapon) || item->isOfType(ShopItemType::Armor))) {
            _cards.push_back(
                {nullptr, id, -1, 0, engine::Random::uniformInt(kMockFewestCards, kMockMostCards)});
        }
    }
    addCardsToInventory();
    // The type has to be read here, because start removes the chest with this id. An unknown id
    // falls back to type 0.
    const Chest* chest = ChestSystem::getInstance()->getChestById(chestId);
    start(chest ? chest->type : ChestType{0}, chestId, kMockBarInterval);
    return true;
}

// Turns the -1 marker into the count held before this chest, which the bar, the fill time and the
// new badge all start from. It must run before any card is created, since createCard fetches gear
// from the user's inventory.
void ChestOpeningPopup::addCardsToInventory() {
    InventorySystem* inventory = InventorySystem::getInstance();
    for (CardRecord& record : _cards) {
        if (record.countBefore < 0) {
            // A card of the inventory (currency cards keep 0).
            const std::pair<int, int> counts =
                inventory->addItemCount(record.itemId, record.countAdded);
            record.countBefore = counts.first;
            record.progress = counts.first;
        }
    }
}

void ChestOpeningPopup::start(ChestType type, int chestId, float barInterval) {
    for (const char* sheet : kChestOpeningSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    SoundManager::playSound(kOpenSound);
    if (const char* event = purchaseEvent(type)) {
        AnalyticsWrapper::trackEvent(event);
    }
    // Flying icons stay held for the whole show; onExit releases them in its branch outside the
    // tutorial.
    if (!chestOpeningTutorialRuns() && TopBar::hasInstance()) {
        TopBar::getInstance()->setHoldFlyingIcons(true);
    }
    buildScene(type);
    // With -1 there is no current card, so the first startCardAnimation skips the step that puts a
    // card away and moves on to index 0.
    _currentIndex = -1;
    s_openingState = ChestAnimation;
    // A negative id means there is no stored chest to remove.
    if (chestId >= 0) {
        ChestSystem::getInstance()->removeChestById(chestId);
    }
    // The timer runs for the popup's whole life; onBarUpdate ignores its ticks outside BarFilling,
    // and onExit stops it.
    schedule([this](float dt) { onBarUpdate(dt); }, barInterval, kBarTimerKey);
    if (!_chestSkeleton) {
        // Nothing to wait for: the chest counts as opened.
        chestAnimationFinishedCallback();
    }
}

// Both keys are optional, and a reply with neither gives an empty show. A part with the wrong
// shape rejects the whole reply, while a single bad card entry is only skipped: [[1001, 12], ["x",
// 3]] yields one record if the shop knows 1001.
bool ChestOpeningPopup::readCards(const rapidjson::Value& data) {
    ShopSystem* shop = ShopSystem::getInstance();
    if (data.HasMember("cards")) {
        const rapidjson::Value& cards = data["cards"];
        if (!cards.IsArray()) {
            return false;
        }
        for (const rapidjson::Value& card : cards.GetArray()) {
            if (!card.IsArray() || card.Size() < 2 || !card[0].IsInt() || !card[1].IsInt() ||
                !shop->getItemById(card[0].GetInt())) {
                continue;
            }
            // countBefore -1 marks a card whose count the inventory gives once the reply read.
            _cards.push_back({nullptr, card[0].GetInt(), -1, 0, card[1].GetInt()});
        }
    }
    if (data.HasMember("currency")) {
        const rapidjson::Value& currency = data["currency"];
        // Counts beyond int make the reply unusable, like counts that are not numbers.
        const auto count = [&currency](rapidjson::SizeType index) {
            // A list that is too short or not an array gives no value for either index, which
            // fails the check below.
            return currency.IsArray() && currency.Size() >= 2
                       ? OutsideNumber::integer<int>(currency[index])
                       : std::nullopt;
        };
        // Index 0 holds gems and index 1 gold, so [5, 0] adds one gem card of 5 and no gold card.
        const std::optional<int> gemCount = count(0);
        const std::optional<int> goldCount = count(1);
        if (!gemCount || !goldCount) {
            return false;
        }
        const int gems = *gemCount;
        const int gold = *goldCount;
        if (gems > 0) {
            if (ShopItemBase* item = firstPackage(kGemSubType)) {
                // countBefore is 0 rather than -1, so addCardsToInventory passes over this record;
                // the amount itself is credited by updateWallet in init.
                _cards.push_back({nullptr, static_cast<int>(item->getId()), 0, 0, gems});
            }
        }
        if (gold >= 1) {
            if (ShopItemBase* item = firstPackage(kGoldSubType)) {
                _cards.push_back({nullptr, static_cast<int>(item->getId()), 0, 0, gold});
            }
        }
    }
    return true;
}

void ChestOpeningPopup::buildScene(ChestType type) {
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (auto* shadow = engine::Sprite::createWithSpriteFrameName(kShadowFrame)) {
        shadow->setAnchorPoint(engine::Vec2(0, 1));
        shadow->setPosition(origin + engine::Vec2(0, view.height));
        addChild(shadow);
    }
    const engine::Vec2 backPosition =
        origin + engine::Vec2(view.width * kChestBackX, view.height * kChestBackY);
    _chestBack = engine::Sprite::createWithSpriteFrameName(kChestBackFrame);
    if (_chestBack) {
        _chestBack->setPosition(backPosition);
        addChild(_chestBack);
    }
    const std::string look = ChestSystem::getChestLookString(type);
    _chestSkeleton = engine::SkeletonAnimation::createWithJsonFile(
        "chests/" + look + "/skeleton.json", "chests/" + look + "/skeleton.atlas", 1);
    if (_chestSkeleton) {
        _chestSkeleton->setPosition(backPosition);
        // The listener's own reference keeps the popup alive for as long as the listener exists.
        engine::RefPtr<ChestOpeningPopup> self(this);
        if (engine::TrackEntry* opening = _chestSkeleton->setAnimation(0, kOpenAnimation, false)) {
            opening->setCompleteListener([self](engine::TrackEntry*, int) {
                // Only the ChestAnimation state may start the first card; a completion arriving in
                // another state would otherwise act like an extra touch.
                if (s_openingState == ChestAnimation) {
                    self->chestAnimationFinishedCallback();
                }
            });
        }
        // Queued on the same track, so the looping idle follows the opening instead of replacing
        // it.
        _chestSkeleton->addAnimation(0, kIdleAnimation, true);
        addChild(_chestSkeleton, 1);
    }
    // Shows how many cards are still in the chest. With three cards it reads x3 here, then x2, x1
    // and x0 as startCardAnimation brings each one out.
    _counter = IconLabelPair::create(kCounterFrame, "x" + std::to_string(_cards.size()),
                                     static_cast<int>(kChestOpeningCounterSize), 0);
    if (_counter) {
        _counter->setPosition(backPosition + engine::Vec2(view.width * 0.12f, 0));
        addChild(_counter, 2);
    }
    _spawnPoint = backPosition + engine::Vec2(0, kSpawnRise);
    _rowOrigin = origin + engine::Vec2(view.width * kRowX, view.height * kChestOpeningRowY);
}

// The show

void ChestOpeningPopup::chestAnimationFinishedCallback() {
    s_openingState = WaitingForTouch;
    startCardAnimation();
}

// Does one step of the show, called once when the chest has opened and then for each touch. A card
// still moving is completed and the call ends there, so the next card needs another touch. A
// settled card is put in the row and the next one is created.
void ChestOpeningPopup::startCardAnimation() {
    if (_currentIndex >= 0 && static_cast<size_t>(_currentIndex) < _cards.size()) {
        CardRecord& current = _cards[static_cast<size_t>(_currentIndex)];
        if (ShopItemCard* card = current.card.get()) {
            if (s_openingState == CardFlying || s_openingState == BarFilling) {
                card->skipChestAnim();
                // Jumps to the final count, so the timer has nothing left to add for this card.
                current.progress = current.countBefore + current.countAdded;
                card->updateLoadBar(current.progress, true);
                s_openingState = WaitingForTouch;
                return;
            }
            // The settled card changes to its row layout and takes the slot of its index: card 0
            // at _rowOrigin, card 2 two steps to the right.
            card->reArrangeForChestOpening(false, current.countAdded);
            card->setScale(kRowScale);
            card->setPosition(_rowOrigin +
                              engine::Vec2(kRowStep * static_cast<float>(_currentIndex), 0));
        }
    }
    ++_currentIndex;
    // Also reached at once when there are no cards at all: the state goes straight to AllShown and
    // the first touch closes the popup.
    if (static_cast<size_t>(_currentIndex) >= _cards.size()) {
        s_openingState = AllShown;
        return;
    }
    CardRecord& record = _cards[static_cast<size_t>(_currentIndex)];
    if (_counter) {
        _counter->updatePair(
            kCounterFrame,
            "x" + std::to_string(_cards.size() - 1 - static_cast<size_t>(_currentIndex)),
            static_cast<int>(kChestOpeningCounterSize), 0);
    }
    ShopItemCard* card = createCard(record);
    if (card) {
        SoundManager::playSound(kRevealSound);
        card->setPosition(_spawnPoint);
        const int toUpgrade = card->getCardsToUpgrade();
        // Time for the bar to fill, 0.1 per card, counting only cards up to the upgrade threshold.
        // With 4 cards before, 10 added and a threshold of 10, min(10, 6) gives 0.6. A threshold
        // already passed gives 0 rather than a negative time.
        const float fillTime =
            toUpgrade < record.countBefore
                ? 0
                : kChestOpeningCardStep * static_cast<float>(std::min(
                                              record.countAdded, toUpgrade - record.countBefore));
        auto* director = engine::Director::getInstance();
        const engine::Size view = director->getVisibleSize();
        const engine::Vec2 target =
            director->getVisibleOrigin() +
            engine::Vec2(view.width * kFlightTargetX, view.height * kFlightTargetY);
        card->createChestOpeningAnim(_spawnPoint, target, record.countBefore + record.countAdded,
                                     fillTime);
        card->setOwner(this);
        // Currency records also have a countBefore of 0, so the type check keeps the new badge off
        // them.
        if (ShopItemCard::isArmorOrWeapon(card->getItem()->getType()) && record.countBefore == 0) {
            card->setNewBadgeVisible(true);
        }
    }
    record.progress = record.countBefore;
    // Set even when no card could be created. The record's card is then null, so the next touch
    // goes straight on to the following record.
    s_openingState = CardFlying;
}

// Returns null, leaving record.card unset, when the item is unknown, the user's inventory has no
// such gear or the card cannot be made. Currency uses the catalogue package itself and gets no
// load bar; gear uses the user's own item.
ShopItemCard* ChestOpeningPopup::createCard(CardRecord& record) {
    ShopItemBase* item = ShopSystem::getInstance()->getItemById(record.itemId);
    if (!item) {
        return nullptr;
    }
    const bool resource = item->isOfType(ShopItemType::Package);
    if (!resource) {
        item = InventorySystem::getInstance()->getUserItem(record.itemId);
        if (!item) {
            return nullptr;
        }
    }
    ShopItemCard* card = ShopItemCard::create();
    if (!card) {
        return nullptr;
    }
    card->setChestOpeningObject();
    card->setOwner(this);
    card->chestUpdateItem(item, 0);
    card->reArrangeForChestOpening(true, record.countAdded);
    if (!resource) {
        card->updateLoadBar(record.countBefore, true);
    }
    card->setCardAnchorOnTopCenter();
    addChild(card, kCardZOrder);
    record.card = card;
    return card;
}

// Adds one card to the bar per tick. From 4 with 10 added, ten ticks bring it to 14 and the
// eleventh hands over to WaitingForTouch, after which a touch moves to the next card.
void ChestOpeningPopup::onBarUpdate(float) {
    if (s_openingState != BarFilling || _currentIndex < 0 ||
        static_cast<size_t>(_currentIndex) >= _cards.size()) {
        return;
    }
    CardRecord& record = _cards[static_cast<size_t>(_currentIndex)];
    if (record.progress < record.countBefore + record.countAdded) {
        ++record.progress;
        if (record.card) {
            record.card->updateLoadBar(record.progress, false);
        }
        return;
    }
    s_openingState = WaitingForTouch;
}

// Touches and life

bool ChestOpeningPopup::onTouchBegan(engine::Touch*, engine::Event*) {
    if (s_openingState == AllShown) {
        popThis();
    } else if (s_openingState != ChestAnimation) {
        startCardAnimation();
    }
    return true;
}

// Overridden so that a close request from any caller is ignored until every card has been shown.
void ChestOpeningPopup::popThis() {
    if (s_openingState == AllShown) {
        LayerExtension::popThis();
    }
}

void ChestOpeningPopup::onEnter() {
    LayerExtension::onEnter();
    // Outside the tutorial the one shared top bar is moved onto this popup while it is shown.
    if (!chestOpeningTutorialRuns() && TopBar::hasInstance()) {
        TopBar::getInstance()->changeParent(this, true, true, true);
    }
}

void ChestOpeningPopup::onExit() {
    unschedule(kBarTimerKey);
    // The tutorial state is read once, before setTutorialStep changes the step. Ending the
    // tutorial show resets the step to 0, enables the back button again and returns to the root
    // scene instead of the screen below.
    if (chestOpeningTutorialRuns()) {
        UserSystem::getInstance()->setTutorialStep(0);
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->setBackButtonEnable(true);
        }
        engine::Director::getInstance()->popToRootScene();
    } else if (TopBar::hasInstance()) {
        TopBar::getInstance()->setHoldFlyingIcons(false);
    }
    LayerExtension::onExit();
}

}  // namespace Galdora
