/*
 * Shows one chest with its contents and a single action button, and sends the request behind that
 * button: start the timer, open, finish for gems, or buy from the shop. changeState picks the
 * button from the chest's state, first in init and then on each chest timer event, and rebuilds it
 * only when the state differs. A touch leads to a request, and its reply updates the chest or
 * pushes the opening popup before this one closes. Slot chests are looked up by id on each use,
 * while a shop chest is held as a copy. In the tutorial, closing a step can send the request
 * instead.
 */
#include "game/shop/chests/chest_open_confirm_popup.h"

#include <cmath>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/local_notification.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/shop/chest_system.h"
#include "game/shop/chests/chest_opening_popup.h"
#include "game/shop/purchase_button.h"

namespace Galdora {

namespace {

const char* const kChestOpenConfirmSheets[] = {"CommonAssets", "SharedPopup", "Buttons", "Arsenal"};
const char* const kChestOpenConfirmPanelFrame = "9Slice2.png";
const char* const kChestBoxFrame = "CHEST_info2.png";
const char* const kContentsFrame = "CHEST_info1.png";
const char* const kChestOpenConfirmCloseFrame = "CloseBigIcon.png";
const char* const kChestOpenConfirmButtonFrame = "BUTTON_N1.png";
const char* const kChestOpenConfirmGoldFrame = "CA_Gold.png";
const char* const kCardsFrame = "SHOP_AVAILABEL_CARD.png";
const char* const kContainsKey = "CHEST_CONTAINS_AT_LEAST";
// The rarity number is appended, as in RARITY_4.
const char* const kChestOpenConfirmRarityKeyPrefix = "RARITY_";
const char* const kGoldRangeFormat = "%d - %d";
const char* const kChestOpenConfirmTitleKey = "GALDORA";
const char* const kNotificationKey = "NOTIF_CHEST_OPENING";
const char* const kActivateEvent = "chest_activate";
const char* const kBuyEvent = "buy_chest";
const char* const kSkipEvent = "chest_skip";
const char* const kChestOpenConfirmOpenEvent = "chest_open";

constexpr float kPanelShare = 0.9f;
constexpr float kChestOpenConfirmSkeletonScale = 0.4f;
constexpr float kChestOpenConfirmTextSize = 10;
constexpr float kSmallSize = 8;
constexpr float kPairIconScale = 0.6f;
constexpr float kChestOpenConfirmCloseScale = 0.88f;
constexpr float kButtonBottom = 12;
constexpr float kNameRise = 14;
constexpr float kTimeDrop = 14;
constexpr float kTitleGap = 4;
// The contents box, bottom to top: a strip left free for the note that sits on the action
// button, the card count, the rarity pairs' captions, the rarity pairs.
constexpr float kCardsHeight = 0.3f;
constexpr float kPairsHeight = 0.75f;
// The z order this popup takes during the tutorial.
constexpr int kPopupRaise = 100;
// Where the tutorial puts the action button: near the middle of the screen.
constexpr float kTutorialButtonY = 0.3f;
const engine::Color3B kChestOpenConfirmRed = engine::Color3B::RED;

std::string chestOpenConfirmLocalized(const std::string& key) {
    return GameOptions::getInstance()->getLocalizedString(key);
}

bool chestOpenConfirmTutorialRuns() {
    return UserSystem::getInstance()->getIsTutorial();
}

int playerGems() {
    return UserSystem::getInstance()->getCurrency(Currency::Gem);
}

// Members take their memory from the document's own allocator, so a caller that adds more, as
// sendOpen does, has to use the allocator of the returned body.
rapidjson::Document chestBody(int chestId) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("chestId", chestId, body.GetAllocator());
    return body;
}

}  // namespace

ChestOpenConfirmPopup* ChestOpenConfirmPopup::create(LayerExtension* screen, const Chest* chest) {
    return engine::createRef(new ChestOpenConfirmPopup(),
                             [&](ChestOpenConfirmPopup* p) { return p->init(screen, chest); });
}

bool ChestOpenConfirmPopup::init(LayerExtension* screen, const Chest* chest) {
    if (!screen || !chest || !LayerExtension::init()) {
        return false;
    }
    // The sheets come before any sprite or button is built, since those are found by frame name.
    for (const char* sheet : kChestOpenConfirmSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    _screen = screen;
    _isForShop = chest->getIsForShop();
    if (_isForShop) {
        // Chest::init copies neither the guaranteed cards nor the sale, so these are carried over
        // by hand; without the percentage the shop price would ignore the discount.
        _shopChest.init(*chest);
        _shopChest.rarityFixed = chest->rarityFixed;
        _shopChest.offStart = chest->offStart;
        _shopChest.offEnd = chest->offEnd;
        _shopChest.offPercent = chest->offPercent;
    }
    _panel = engine::Scale9Sprite::createWithSpriteFrameName(kChestOpenConfirmPanelFrame);
    if (!_panel) {
        return false;
    }
    // Changes the size and not the scale, so the children keep their own scale and are laid out
    // against the reduced panel.
    _panel->setContentSize(_panel->getContentSize() * kPanelShare);
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _panel->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(view.width / 2, view.height / 2));
    addChild(_panel);
    setContentNode(_panel);

    // Has to run before changeState, which moves and fills the labels made here.
    buildChestBox(*chest);
    buildContents(*chest);
    const engine::Size size = _panel->getContentSize();
    if (auto* close = engine::ui::Button::create(kChestOpenConfirmCloseFrame, "", "",
                                                 engine::ui::TextureResType::PLIST)) {
        close->setTag(kCloseTag);
        close->setScale(kChestOpenConfirmCloseScale);
        close->setPosition(engine::Vec2(size.width, size.height));
        close->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // Acts when the touch ends on the button, not when it starts.
            if (type == engine::ui::Widget::TouchEventType::ENDED) {
                popThis();
            }
        });
        _panel->addChild(close);
    }
    // Set before changeState, which finds a slot chest by this id.
    _chestId = chest->id;
    // Forced, so that the first button is built whatever _shownState holds.
    changeState(true);
    return true;
}

void ChestOpenConfirmPopup::buildChestBox(const Chest& chest) {
    const engine::Size size = _panel->getContentSize();
    auto* box = engine::Sprite::createWithSpriteFrameName(kChestBoxFrame);
    // A plain node stands in for a missing frame, so the skeleton and the labels still have a
    // parent.
    _chestBox = box ? static_cast<engine::Node*>(box) : engine::Node::create();
    _chestBox->setPosition(size.width / 2, size.height * 0.68f);
    _panel->addChild(_chestBox);
    const engine::Size boxSize = _chestBox->getContentSize();
    // One key serves as skeleton folder and as the name's localization key. The look string is
    // never empty, so a type without a name still gives a complete path.
    const std::string look = ChestSystem::getChestLookString(chest.type);
    _skeleton = engine::SkeletonAnimation::createWithJsonFile("chests/" + look + "/skeleton.json",
                                                              "chests/" + look + "/skeleton.atlas",
                                                              kChestOpenConfirmSkeletonScale);
    if (_skeleton) {
        // A shop chest looks ready whatever its state. A locked slot chest gets no animation and
        // stands still.
        if (_isForShop || chest.state == ChestState::Ready) {
            _skeleton->setAnimation(0, "ready", true);
        } else if (chest.state == ChestState::Opening) {
            _skeleton->setAnimation(0, "active", true);
        }
        _skeleton->setPosition(boxSize.width / 4, boxSize.height / 4);
        _chestBox->addChild(_skeleton);
    }
    // Remembered because changeState centres the name when no time is shown and puts it back here
    // otherwise.
    _namePosition = engine::Vec2(boxSize.width * 0.65f, boxSize.height / 2 + kNameRise);
    _nameLabel =
        gdLabel::createByKey(look, kChestOpenConfirmTextSize, LabelStyle::FirstOutlineShadow);
    if (_nameLabel) {
        _nameLabel->setPosition(_namePosition);
        _chestBox->addChild(_nameLabel);
    }
    // The text is empty for a chest that is not started; changeState then writes the full opening
    // time.
    _timeLabel = gdLabel::create(chest.getRemainingTimeString(), kChestOpenConfirmTextSize,
                                 LabelStyle::FirstPlain);
    if (_timeLabel) {
        _timeLabel->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2));
        _timeLabel->setPosition(_namePosition.x, boxSize.height / 2 - kTimeDrop);
        _chestBox->addChild(_timeLabel);
    }
}

void ChestOpenConfirmPopup::buildContents(const Chest& chest) {
    const engine::Size size = _panel->getContentSize();
    auto* box = engine::Sprite::createWithSpriteFrameName(kContentsFrame);
    engine::Node* contents = box ? static_cast<engine::Node*>(box) : engine::Node::create();
    contents->setPosition(size.width / 2, size.height * 0.36f);
    _panel->addChild(contents);
    const engine::Size boxSize = contents->getContentSize();
    if (auto* title = gdLabel::createByKey(kContainsKey, kSmallSize, LabelStyle::FirstOutline)) {
        title->setAnchorPoint(engine::Vec2(0.5f, 0));
        title->setPosition(boxSize.width / 2, boxSize.height + kTitleGap);
        contents->addChild(title);
    }
    std::vector<engine::Node*> pairs;
    for (size_t i = 0; i < chest.rarityFixed.size(); ++i) {
        const int count = chest.rarityFixed[i];
        // Rarities without a guaranteed card take no place in the row.
        if (count <= 0) {
            continue;
        }
        // Element 0 stands for rarity 1, element 1 for 2, element 2 for 4 and element 3 for 8. The
        // number goes into both the icon name and the caption key.
        const int rarity = 1 << i;
        auto* pair =
            IconLabelPair::create(getItemRarityIconName(rarity), "x" + std::to_string(count),
                                  static_cast<int>(kSmallSize), 0);
        if (!pair) {
            continue;
        }
        pair->setIconScale(kPairIconScale);
        if (auto* caption =
                gdLabel::createByKey(kChestOpenConfirmRarityKeyPrefix + std::to_string(rarity),
                                     kSmallSize, LabelStyle::FirstOutline)) {
            // Under the pair, which stands centred on its origin.
            caption->setAnchorPoint(engine::Vec2(0, 1));
            caption->setPosition(0, -pair->getSize().height / 2);
            pair->addChild(caption);
        }
        pairs.push_back(pair);
    }
    const int highGold = static_cast<int>(chest.goldRange.second);
    // A chest whose upper gold bound is 0 shows no gold pair.
    if (highGold > 0) {
        const std::string range = GameHelpers::formatLocalized(
            kGoldRangeFormat, highGold, static_cast<int>(chest.goldRange.first));
        if (auto* gold = IconLabelPair::create(kChestOpenConfirmGoldFrame, range,
                                               static_cast<int>(kSmallSize), 0)) {
            gold->setIconScale(kPairIconScale);
            pairs.push_back(gold);
        }
    }
    _contentsRow = engine::Node::create();
    _contentsRow->setContentSize(engine::Size(boxSize.width, boxSize.height / 2));
    _contentsRow->setPosition(0, boxSize.height * kPairsHeight);
    contents->addChild(_contentsRow);
    // Spread evenly: each pair centred in its share of the row.
    const float share = pairs.empty() ? 0 : boxSize.width / static_cast<float>(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        // The cast holds because both places that fill the list add an IconLabelPair.
        auto* pair = static_cast<IconLabelPair*>(pairs[i]);
        // Half the pair's width is taken off because x is its left edge. In a row of 200 with four
        // pairs the share is 50, so the second pair is centred at 75 and, at a width of 30, placed
        // at 60.
        pair->setPosition(share * (static_cast<float>(i) + 0.5f) - pair->getSize().width / 2, 0);
        _contentsRow->addChild(pair);
    }
    if (auto* cards = IconLabelPair::create(kCardsFrame, "x" + std::to_string(chest.totalCard),
                                            static_cast<int>(kSmallSize), 0)) {
        cards->setPosition(boxSize.width / 2 - cards->getSize().width / 2,
                           boxSize.height * kCardsHeight);
        contents->addChild(cards);
    }
}

std::string ChestOpenConfirmPopup::getItemRarityIconName(int rarity) {
    return "ARSENAL_Rarity" + std::to_string(rarity) + ".png";
}

// The action button

const Chest* ChestOpenConfirmPopup::getCurrentChest() const {
    // The shop chest is in no slot, so the lookups below could not stand for it.
    if (_isForShop) {
        return &_shopChest;
    }
    ChestSystem* chests = ChestSystem::getInstance();
    // An opening chest in any slot comes before the popup's own, because the button then offers to
    // finish that one. A result that is not opening is therefore always the popup's own chest. The
    // result is null once the id is no longer in the slots.
    if (const Chest* opening = chests->getInProgressChest()) {
        return opening;
    }
    return chests->getChestById(_chestId);
}

void ChestOpenConfirmPopup::changeState(bool force) {
    const Chest* current = getCurrentChest();
    if (!current) {
        return;
    }
    // A shop chest is treated as opening, whatever its own state, since that case builds the
    // purchase button.
    const ChestState state = _isForShop ? ChestState::Opening : current->state;
    // The chest this popup was opened for, which differs from current while another one is
    // opening. It can be null if it has left the slots, so showFullTime tests it.
    const Chest* own =
        _isForShop ? &_shopChest : ChestSystem::getInstance()->getChestById(_chestId);
    // In an unchanged state the button stays, and a tick updates only the texts further down.
    if (state != _shownState || force) {
        // Everything goes back to the default layout first, so each case below states only how it
        // differs.
        removeActionButton();
        if (_timeLabel) {
            _timeLabel->setVisible(true);
        }
        if (_nameLabel) {
            _nameLabel->setPosition(_namePosition);
        }
        // For states without a time: the name moves to half the height of the box, into the space
        // the hidden label leaves.
        const auto centreName = [this] {
            if (_timeLabel) {
                _timeLabel->setVisible(false);
            }
            if (_nameLabel) {
                _nameLabel->setPosition(_namePosition.x, _chestBox->getContentSize().height / 2);
            }
        };
        const auto showFullTime = [this, own] {
            if (_timeLabel && own) {
                // The whole opening duration, not the time left, as the popup's own chest has not
                // started.
                _timeLabel->setString(GameHelpers::GetTimeFormatted(own->secToOpen, true));
            }
        };
        switch (state) {
            case ChestState::Ready:
                centreName();
                makeTextButton(kOpenKey);
                break;
            case ChestState::Opening: {
                const int price =
                    _isForShop ? _shopChest.getPriceInGemForShop() : current->calculateGem();
                // Kept for later: buttonTouched compares a shop purchase with it, and the
                // analytics report it as the amount spent.
                _shownPrice = price;
                makePurchaseButton(price);
                if (_isForShop) {
                    centreName();
                } else if (current->id != _chestId) {
                    // Another chest is opening: the button finishes that one.
                    showFullTime();
                    if (_actionButton) {
                        _anotherChestNote = gdLabel::createByKey(kAnotherChestKey, kSmallSize,
                                                                 LabelStyle::FirstOutline);
                        if (_anotherChestNote) {
                            _anotherChestNote->setTextColor(
                                engine::Color4B(kChestOpenConfirmRed, 255));
                            const engine::Size button = _actionButton->getContentSize();
                            _anotherChestNote->setAnchorPoint(engine::Vec2(0.5f, 0));
                            // At the button's upper edge and anchored at its own bottom, so the
                            // note stands on the button and is removed with it.
                            _anotherChestNote->setPosition(button.width / 2, button.height);
                            _actionButton->addChild(_anotherChestNote);
                        }
                    }
                }
                break;
            }
            case ChestState::Locked:
                makeTextButton(kActivateKey);
                showFullTime();
                break;
            case ChestState::Opened:
                break;
        }
        // Recorded after the build, so that the next tick in this state leaves the button alone.
        _shownState = state;
    }
    // Runs on each tick while a slot chest is opening, as its price falls with the time left. A
    // shop chest is kept out because setGemCost would replace its list price with a skip cost or
    // 0.
    if (state == ChestState::Opening && !_isForShop) {
        // While another chest is opening, the label keeps the full time of the popup's own chest.
        if (current->id == _chestId && _timeLabel) {
            _timeLabel->setString(current->getRemainingTimeString());
        }
        setGemCost(true);
    }
}

void ChestOpenConfirmPopup::makeTextButton(const char* key) {
    _actionButton = engine::ui::Button::create(kChestOpenConfirmButtonFrame, "", "",
                                               engine::ui::TextureResType::PLIST);
    if (!_actionButton) {
        return;
    }
    if (auto* label =
            gdLabel::createByKey(key, kChestOpenConfirmTextSize, LabelStyle::FirstOutlineShadow)) {
        const engine::Size button = _actionButton->getContentSize();
        label->setPosition(button.width / 2, button.height / 2);
        _actionButton->addChild(label);
    }
    _actionButton->setTag(kButtonTag);
    // Anchored at the bottom centre, so the button keeps its distance from the panel's lower edge
    // whatever its height.
    _actionButton->setAnchorPoint(engine::Vec2(0.5f, 0));
    _actionButton->setPosition(engine::Vec2(_panel->getContentSize().width / 2, kButtonBottom));
    _actionButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonTouched(sender, type);
        });
    _panel->addChild(_actionButton);
}

void ChestOpenConfirmPopup::makePurchaseButton(int price) {
    _purchaseButton = PurchaseButton::create(
        Currency::Gem, price, chestOpenConfirmLocalized(kOpenNowKey), kButtonTag, true);
    // Both pointers name the same button: the general one for placing and removing, the specific
    // one for the price. If creation fails both are null, and users of either one test for that.
    _actionButton = _purchaseButton;
    if (!_purchaseButton) {
        return;
    }
    _purchaseButton->setAnchorPoint(engine::Vec2(0.5f, 0));
    _purchaseButton->setPosition(engine::Vec2(_panel->getContentSize().width / 2, kButtonBottom));
    _purchaseButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonTouched(sender, type);
        });
    _panel->addChild(_purchaseButton);
    // Needs the finished button, whose price label it colours.
    setPriceColour(price);
}

void ChestOpenConfirmPopup::removeActionButton() {
    if (_actionButton) {
        _actionButton->removeFromParent();
    }
    // Cleared because a removed button may already be destroyed. The note goes too, being a child
    // of that button, and a null _purchaseButton makes setGemCost and setPriceColour do nothing.
    _actionButton = nullptr;
    _purchaseButton = nullptr;
    _anotherChestNote = nullptr;
}

void ChestOpenConfirmPopup::setPriceColour(int price) {
    if (_purchaseButton && _purchaseButton->getPriceLabel()) {
        // Having exactly the price is enough: with 50 gems a price of 50 is white and 51 is red.
        _purchaseButton->getPriceLabel()->setTextColor(engine::Color4B(
            playerGems() < price ? kChestOpenConfirmRed : engine::Color3B::WHITE, 255));
    }
}

void ChestOpenConfirmPopup::setGemCost(bool) {
    const Chest* current = getCurrentChest();
    if (!current || !_purchaseButton) {
        return;
    }
    // Time can run out between two ticks; a chest that is no longer opening costs nothing.
    const int price = current->state == ChestState::Opening ? current->calculateGem() : 0;
    _purchaseButton->setPrice(price);
    setPriceColour(price);
}

void ChestOpenConfirmPopup::setTimerTime(const std::string& text) {
    // The text takes the place of the price, and is dropped while a text button or no button is
    // shown.
    if (_purchaseButton && _purchaseButton->getPriceLabel()) {
        _purchaseButton->getPriceLabel()->setString(text);
    }
}

// Touches

void ChestOpenConfirmPopup::buttonTouched(engine::Ref* sender,
                                          engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // Offers gems when the player has too few. The callback enters buttonTouched again as a
    // finished touch, so balance and chest state are tested afresh and not assumed to be in order.
    const auto pleaseBuy = [this, sender] {
        ScreenOpeners::get().pleaseBuyPopup(
            this, 1,
            [this](engine::Ref* tapped) {
                buttonTouched(tapped, engine::ui::Widget::TouchEventType::ENDED);
            },
            sender);
    };
    if (_isForShop) {
        // Tested against the price on the button, which for a shop chest is set when the button is
        // built.
        if (playerGems() >= _shownPrice) {
            sendShopChestRequest(_chestId);
        } else {
            pleaseBuy();
        }
        return;
    }
    // Looked up again at the touch, because the chest may have changed or gone since the button
    // was built.
    const Chest* current = getCurrentChest();
    if (!current) {
        return;
    }
    switch (current->state) {
        case ChestState::Locked:
            // An open tutorial step is closed before the request goes out.
            if (chestOpenConfirmTutorialRuns()) {
                ScreenOpeners::get().closeTutorialNow();
            }
            sendUnlock(current->id);
            break;
        case ChestState::Ready:
            sendOpen(current->id, false);
            break;
        case ChestState::Opening:
            // Priced at the moment of the touch, so the cost may be lower than the one last drawn.
            // The id sent is that of the opening chest, which need not be the popup's own.
            if (playerGems() >= current->calculateGem()) {
                sendOpen(current->id, true);
            } else {
                pleaseBuy();
            }
            break;
        case ChestState::Opened:
            break;
    }
}

void ChestOpenConfirmPopup::sendUnlock(int chestId) {
    sendRequest(kUnlockRequest, chestBody(chestId), true);
}

void ChestOpenConfirmPopup::sendOpen(int chestId, bool instant) {
    rapidjson::Document body = chestBody(chestId);
    body.AddMember("instant", instant, body.GetAllocator());
    // Stored for handleOpeningReply, which uses it to tell a paid skip from a plain opening.
    _isSkip = instant;
    const Chest* opening = ChestSystem::getInstance()->getInProgressChest();
    // Notes which chest was opening when the request left. With -1 the reply handler falls back to
    // the popup's own chest.
    _openingChestId = opening ? opening->id : -1;
    sendRequest(kOpenRequest, body, true);
}

void ChestOpenConfirmPopup::sendShopChestRequest(int chestId) {
    // In the tutorial nothing is sent yet: a step is shown, and closing it leads to
    // tutorialStepClosed, which sends the purchase.
    if (chestOpenConfirmTutorialRuns()) {
        ScreenOpeners::get().closeTutorialNow();
        // The counted reference held by the callback keeps the popup alive until the step is
        // closed.
        engine::RefPtr<ChestOpenConfirmPopup> self(this);
        ScreenOpeners::get().tutorialStepWithNodes(
            this, kBuyStep, {}, [self](int step) { self->tutorialStepClosed(step); });
        return;
    }
    sendRequest(kBuyRequest, chestBody(chestId), true);
}

// Replies

void ChestOpenConfirmPopup::sendRequestSuccedded(const std::string& apiName,
                                                 const rapidjson::Value& reply) {
    if (apiName == kUnlockRequest) {
        handleUnlockReply(reply);
    } else if (apiName == kOpenRequest || apiName == kBuyRequest) {
        handleOpeningReply(apiName, reply);
    } else {
        // A request of another kind goes to the base class alone and leaves the popup open.
        LayerExtension::sendRequestSuccedded(apiName, reply);
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
    // Last, so the handlers and the base class still work with a popup that is in place. It also
    // closes when a handler returned early for want of data.
    pop();
}

void ChestOpenConfirmPopup::handleUnlockReply(const rapidjson::Value& reply) {
    if (!reply.IsObject() || !reply.HasMember("data")) {
        return;
    }
    AnalyticsWrapper::trackEvent(kActivateEvent);
    const rapidjson::Value& data = reply["data"];
    // The data is the bare time at which the chest will be ready. Anything but an integer becomes
    // 0, which leaves the chest as it was.
    const int64_t breakTime = data.IsInt64() ? data.GetInt64() : 0;
    Chest* chest = ChestSystem::getInstance()->getChestById(_chestId);
    if (breakTime > 0 && chest) {
        chest->breakTime = breakTime;
        // Makes the chest opening at once, without waiting for the next tick.
        chest->setState();
        const int64_t now = UserSystem::getInstance()->getNowTime();
        if (now < breakTime) {
            const std::string typeName =
                chestOpenConfirmLocalized(ChestSystem::getChestLookString(chest->type));
            // The delay is relative: a breakTime of 1000 at time 400 gives 600 seconds. The chest
            // id in the key is what lets handleOpeningReply cancel this notification.
            LocalNotification::getInstance()->setNotif(
                chestOpenConfirmLocalized(kChestOpenConfirmTitleKey),
                GameHelpers::formatLocalized(chestOpenConfirmLocalized(kNotificationKey), typeName),
                breakTime - now, kNotificationPrefix + std::to_string(chest->id));
        }
    }
    ScreenOpeners::get().tutorialChanged();
}

void ChestOpenConfirmPopup::handleOpeningReply(const std::string& apiName,
                                               const rapidjson::Value& reply) {
    if (apiName == kBuyRequest) {
        AnalyticsWrapper::trackEvent(kBuyEvent);
        // Negative because the gems were spent. Events are sent before the reply's data is looked
        // at, so they count even when there is nothing to show.
        GameAnalyticsHelper::getInstance()->addResourceEvent(
            -_shownPrice, 0, EGAItemTypes::chestPURCHASE, EGAItemId::chestOpening, 0);
    } else if (_isSkip) {
        AnalyticsWrapper::trackEvent(kSkipEvent);
        GameAnalyticsHelper::getInstance()->addResourceEvent(
            -_shownPrice, 0, EGAItemTypes::skipTIME, EGAItemId::chestOpening, 0);
    } else {
        AnalyticsWrapper::trackEvent(kChestOpenConfirmOpenEvent);
    }
    if (!reply.IsObject() || !reply.HasMember("data")) {
        return;
    }
    const Chest* opened = nullptr;
    if (_isForShop) {
        opened = &_shopChest;
    } else if (const Chest* opening = ChestSystem::getInstance()->getChestById(_openingChestId)) {
        // Its timer no longer matters once it is opened, so the reminder set at the unlock is
        // withdrawn.
        LocalNotification::getInstance()->cancelNotif(kNotificationPrefix +
                                                      std::to_string(opening->id));
        opened = opening;
    } else {
        // Reached when no chest was opening at the time of the request, as for a chest that was
        // ready.
        opened = ChestSystem::getInstance()->getChestById(_chestId);
    }
    if (!opened) {
        return;
    }
    if (auto* popup = ChestOpeningPopup::create(reply["data"], opened->type, opened->id)) {
        // Pushed on the owning screen and not on this popup, which closes right after the reply
        // and must not take the new one along.
        _screen->pushPopup(popup);
    }
}

void ChestOpenConfirmPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                              const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // Only this popup's own requests close it; the base class has dealt with the failure before
    // that.
    if (apiName == kUnlockRequest || apiName == kOpenRequest || apiName == kBuyRequest) {
        popThis();
    }
}

// Tutorial and life

void ChestOpenConfirmPopup::tutorialStepClosed(int step) {
    if (step == kUnlockStep) {
        // The chest is looked up when the step closes, as it may have left the slots while the
        // step was open.
        if (const Chest* current = getCurrentChest()) {
            sendUnlock(current->id);
        }
    } else if (step == kBuyStep && _isForShop) {
        // Sent directly: going through sendShopChestRequest would show the buy step again while
        // the tutorial runs.
        sendRequest(kBuyRequest, chestBody(_chestId), true);
    }
}

void ChestOpenConfirmPopup::onEnter() {
    LayerExtension::onEnter();
    // Entering again without an exit does not add a second listener, which would run changeState
    // twice a tick.
    if (!_chestTimerListener) {
        _chestTimerListener = engine::EventListenerCustom::create(
            ChestSystem::kChestTimerEvent, [this](engine::EventCustom*) { changeState(false); });
        getEventDispatcher()->addEventListenerWithFixedPriority(_chestTimerListener.get(), 1);
    }
    if (!chestOpenConfirmTutorialRuns()) {
        return;
    }
    ScreenOpeners::get().closeTutorialNow();
    // Without a button the step has nothing to point at.
    if (!_actionButton) {
        return;
    }
    setLocalZOrder(kPopupRaise);
    // The button goes near the middle of the screen, where the tutorial points at it.
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 place =
        director->getVisibleOrigin() + engine::Vec2(view.width / 2, view.height * kTutorialButtonY);
    // The button is a child of the panel, so the screen position has to be turned into the panel's
    // coordinates. A button built later by changeState returns to its usual place at the bottom.
    _actionButton->setPosition(_panel->convertToNodeSpace(place));
    // The stored tutorial step decides between the two texts: kStartStepAfterSlots leads to
    // kStartStep, and any other value to kShopStep.
    const int step =
        UserSystem::getInstance()->tutorialStep == kStartStepAfterSlots ? kStartStep : kShopStep;
    // Held by the callback, so the popup outlives the step that reports back to it.
    engine::RefPtr<ChestOpenConfirmPopup> self(this);
    ScreenOpeners::get().tutorialStepWithNodes(
        this, step, {_actionButton}, [self](int closed) { self->tutorialStepClosed(closed); });
}

void ChestOpenConfirmPopup::onExit() {
    if (_chestTimerListener) {
        // The listener's callback holds a plain this and must not run once the popup has left the
        // scene. Clearing the pointer lets a later onEnter register again.
        getEventDispatcher()->removeEventListener(_chestTimerListener.get());
        _chestTimerListener = nullptr;
    }
    LayerExtension::onExit();
}

}  // namespace Galdora
