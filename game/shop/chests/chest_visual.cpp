/*
 * Shows one chest as a button with an animated skeleton, either in a slot with a timer and an
 * action text or in the shop with a price and a sale badge. It draws from its own copy of the
 * chest, while slot touches and the chest clock look the live chest up by id. Two listeners,
 * registered on entering and removed on leaving, drive later changes: the clock compares the live
 * state with the one last shown, and the sale event puts the list price back. Touching a ready
 * slot chest runs the owner's callback; a locked, opening or shop chest leads to the confirmation
 * popup.
 */
#include "game/shop/chests/chest_visual.h"

#include "engine/events/event_dispatcher.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/chests/chest_open_confirm_popup.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

namespace {

const char* const kChestVisualSheets[] = {"ChestScene", "CommonAssets"};
// The doubled percent sign prints as one, in front of the number: 30 becomes %30.
const char* const kSaleFormat = "%%%d";
constexpr int kChestVisualListenerPriority = 1;
constexpr float kChestVisualSkeletonScale = 0.3f;
constexpr float kZoomScale = -0.01f;
constexpr float kSlotNameSize = 9;
constexpr float kShopNameSize = 12;
constexpr float kChestVisualTimerSize = 9;
constexpr float kActionSize = 10;
constexpr float kGemNumberSize = 9;
constexpr float kChestVisualGemIconScale = 0.4f;
constexpr float kCardsSize = 10;
constexpr float kCardsIconScale = 0.8f;
constexpr float kChestVisualPriceSize = 10;
constexpr float kChestVisualPriceIconScale = 0.5f;
constexpr float kBadgeSize = 10;
constexpr float kBadgeTurn = 45;
constexpr float kNameDrop = 0.12f;    // below the middle, as a share of the height
constexpr float kActionRise = 0.14f;  // above the bottom, as a share of the height
constexpr float kGemGap = 2;
const engine::Color3B kLockedColor(133, 197, 233);
const engine::Color3B kOpenColor(106, 239, 85);

// Ignores a null label, so callers can pass one whose creation failed.
void setLabelColor(gdLabel* label, const engine::Color3B& color) {
    if (label) {
        label->setTextColor(engine::Color4B(color, 255));
    }
}

bool playerHolds(int gems) {
    // Holding exactly the price counts as enough.
    return UserSystem::getInstance()->getCurrency(Currency::Gem) >= gems;
}

}  // namespace

ChestVisual* ChestVisual::create(LayerExtension* screen, const Chest* chest) {
    return engine::createRef(new ChestVisual(),
                             [&](ChestVisual* v) { return v->init(screen, chest); });
}

bool ChestVisual::init(LayerExtension* screen, const Chest* chest) {
    if (!chest || !engine::Node::init()) {
        return false;
    }
    for (const char* sheet : kChestVisualSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    _screen = screen;
    _chest.init(*chest);
    // The sale fields have to be on the visual's own copy, because the shop layout reads them from
    // there; the pointer passed in is not kept.
    _chest.rarityFixed = chest->rarityFixed;
    _chest.offStart = chest->offStart;
    _chest.offEnd = chest->offEnd;
    _chest.offPercent = chest->offPercent;
    _chestId = chest->id;
    _isForShop = chest->getIsForShop();
    // The clock handler compares the live state with this one to tell whether the look has to
    // change.
    _shownState = chest->state;

    // An opening chest shares the locked frame; the ready frame replaces it once the clock handler
    // sees the chest ready.
    _button = engine::ui::Button::create(
        _isForShop ? kShopFrame : (chest->state == ChestState::Ready ? kReadyFrame : kLockedFrame),
        "", "", engine::ui::TextureResType::PLIST);
    // One string names both the skeleton's folder and the text key of the chest's name, so a new
    // look needs both under the same word.
    const std::string look = ChestSystem::getChestLookString(chest->type);
    _skeleton = engine::SkeletonAnimation::createWithJsonFile("chests/" + look + "/skeleton.json",
                                                              "chests/" + look + "/skeleton.atlas",
                                                              kChestVisualSkeletonScale);
    // The button and the skeleton are the only required parts, as the rest of the layout is
    // measured on and attached to the button. A missing label, timer or badge is just left out.
    if (!_button || !_skeleton) {
        return false;
    }
    _button->setZoomScale(kZoomScale);
    // The tag carries the chest's id to the touch handler and on to the buy callback, which both
    // receive only the button.
    _button->setTag(_chestId);
    _button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonTouched(sender, type);
        });
    // The visual takes the button's size and a middle anchor, so the position its owner sets is
    // the centre of the chest.
    const engine::Size size = _button->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _button->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(_button);
    _skeleton->setPosition(size.width / 2, size.height / 2);
    _button->addChild(_skeleton);

    _nameLabel = gdLabel::createByKey(look, _isForShop ? kShopNameSize : kSlotNameSize,
                                      LabelStyle::FirstOutline);
    if (_nameLabel) {
        // A name wider than the chest wraps upwards, over the chest's picture, so that the
        // lines under it stay clear; a one-line name stands centred a little below the middle.
        const float lineHeight = _nameLabel->getLineHeight();
        _nameLabel->setWidth(size.width);
        _nameLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        _nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0));
        // The label hangs by its bottom edge, half a line under 0.38 of the height. With a height
        // of 100 and a line height of 10 the bottom is at 33: one line covers 33 to 43, and a
        // second reaches up to 53.
        _nameLabel->setPosition(size.width / 2,
                                size.height * (0.5f - kNameDrop) - lineHeight / 2);
        _button->addChild(_nameLabel);
    }
    return _isForShop ? initShopChest() : initSlotChest();
}

bool ChestVisual::initSlotChest() {
    const engine::Size size = _button->getContentSize();
    // A locked chest gets no animation here; the clock handler starts one when the state changes.
    if (_chest.state == ChestState::Opening) {
        playAnimation(kActiveAnimation);
    } else if (_chest.state == ChestState::Ready) {
        playAnimation(kReadyAnimation);
    }
    // Built for every slot state and only hidden when the chest is not opening, so the clock
    // handler can simply show it when the countdown begins.
    _timerSprite = engine::Sprite::createWithSpriteFrameName(kTimerFrame);
    if (_timerSprite) {
        _timerSprite->setAnchorPoint(engine::Vec2(0.5f, 1));
        _timerSprite->setPosition(size.width / 2, size.height);
        _button->addChild(_timerSprite);
        _timerLabel = gdLabel::create(_chest.getRemainingTimeString(), kChestVisualTimerSize,
                                      LabelStyle::FirstPlain);
        if (_timerLabel) {
            setLabelColor(_timerLabel, engine::Color3B::BLACK);
            const engine::Size timer = _timerSprite->getContentSize();
            _timerLabel->setPosition(timer.width / 2, timer.height / 2);
            _timerSprite->addChild(_timerLabel);
        }
        _timerSprite->setVisible(_chest.state == ChestState::Opening);
    }
    buildActionLabel(_chest.state);
    return true;
}

bool ChestVisual::initShopChest() {
    const engine::Size size = _button->getContentSize();
    _saleStart = _chest.offStart;
    _saleEnd = _chest.offEnd;
    // An end time already reached means no sale from the start: the list price is shown, the badge
    // is hidden and later sale events change nothing.
    _onSale = UserSystem::getInstance()->getNowTime() < _saleEnd;
    _listPrice = _chest.priceInGem;
    playAnimation(kReadyAnimation);
    if (auto* cards = IconLabelPair::create(kCardsFrame, " x" + std::to_string(_chest.totalCard),
                                            static_cast<int>(kCardsSize), 0)) {
        cards->setIconScale(kCardsIconScale);
        const engine::Size pair = cards->getSize();
        // The pair is placed by its left edge, hence the half width taken off to centre it. Its
        // height of 0.26 lies between the name around 0.38 and the price at 0.14.
        cards->setPosition(size.width / 2 - pair.width / 2,
                           size.height * (0.5f - 2 * kNameDrop));
        _button->addChild(cards);
    }
    buildPricePair();
    _saleBadge = engine::Sprite::createWithSpriteFrameName(kSaleBadgeFrame);
    if (_saleBadge) {
        _saleBadge->setAnchorPoint(engine::Vec2(1, 1));
        _saleBadge->setPosition(size.width, size.height);
        const engine::Size badge = _saleBadge->getContentSize();
        // The percentage is a child of the badge, so hiding the badge hides both.
        if (auto* percent =
                gdLabel::create(GameHelpers::formatLocalized(kSaleFormat, _chest.offPercent),
                                kBadgeSize, LabelStyle::FirstOutline)) {
            percent->setRotation(kBadgeTurn);
            percent->setPosition(badge.width / 2, badge.height / 2);
            _saleBadge->addChild(percent);
        }
        _saleBadge->setVisible(_onSale);
        _button->addChild(_saleBadge);
    }
    return true;
}

void ChestVisual::playAnimation(const char* name) {
    if (_skeleton) {
        // Loops on track 0, so a new animation replaces the running one instead of mixing with it.
        _skeleton->setAnimation(0, name, true);
    }
}

void ChestVisual::buildActionLabel(ChestState state) {
    // Clearing first lets this be called again for a new state without stacking labels on the old
    // ones.
    removeChestOpenInfo();
    const char* key = state == ChestState::Locked    ? kActivateKey
                      : state == ChestState::Opening ? kOpenNowKey
                      : state == ChestState::Ready   ? kReadyKey
                                                     : nullptr;
    // An opened chest has no key, so it ends up with no action text at all.
    if (!key) {
        return;
    }
    const engine::Size size = _button->getContentSize();
    _actionLabel = gdLabel::createByKey(key, kActionSize, LabelStyle::FirstOutline);
    if (!_actionLabel) {
        return;
    }
    setLabelColor(_actionLabel, state == ChestState::Locked ? kLockedColor : kOpenColor);
    _actionLabel->setPosition(size.width / 2, size.height * kActionRise);
    _button->addChild(_actionLabel);
    // Only an opening chest has a gem price for finishing now; the other states end with the text
    // alone.
    if (state != ChestState::Opening) {
        return;
    }
    // The gem icon left of the number, both under the action label.
    const float y = size.height * kActionRise - _actionLabel->getContentSize().height;
    _gemLabel = gdLabel::create(std::to_string(_chest.calculateGem()), kGemNumberSize,
                                LabelStyle::FirstOutline);
    _gemIcon = engine::Sprite::createWithSpriteFrameName(kGemFrame);
    if (_gemLabel) {
        _gemLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The number starts 2 right of the middle and the icon ends 2 left of it, so the gap stays
        // 4 however wide the number grows.
        _gemLabel->setPosition(size.width / 2 + kGemGap, y);
        _button->addChild(_gemLabel);
    }
    if (_gemIcon) {
        _gemIcon->setScale(kChestVisualGemIconScale);
        _gemIcon->setAnchorPoint(engine::Vec2(1, 0.5f));
        _gemIcon->setPosition(size.width / 2 - kGemGap, y);
        _button->addChild(_gemIcon);
    }
    // The text is already right; this call gives the number its white or red colour.
    updateGemAmount(_chest.calculateGem());
}

void ChestVisual::buildPricePair() {
    // The pair is replaced as a whole, because the sale form with two prices and the plain form
    // are created differently.
    if (_pricePair) {
        _pricePair->removeFromParent();
        _pricePair = nullptr;
    }
    const int price = _onSale ? _chest.getPriceInGemForShop() : _listPrice;
    _pricePair =
        _onSale && price != _listPrice
            ? IconLabelPair::create(kGemFrame, price, _listPrice,
                                    static_cast<int>(kChestVisualPriceSize), 0)
            : IconLabelPair::create(kGemFrame, price, static_cast<int>(kChestVisualPriceSize), 0);
    if (!_pricePair) {
        return;
    }
    _pricePair->setIconScale(kChestVisualPriceIconScale);
    // The colour is settled when the pair is built, by the gems held at that moment.
    _pricePair->setMainLabelColor(playerHolds(price) ? engine::Color3B::WHITE
                                                     : engine::Color3B::RED);
    const engine::Size size = _button->getContentSize();
    _pricePair->setPosition(size.width / 2 - _pricePair->getSize().width / 2,
                            size.height * kActionRise);
    _button->addChild(_pricePair);
}

void ChestVisual::updateGemAmount(int gems) {
    // The number exists only while the opening text is up, so in other states the call does
    // nothing.
    if (!_gemLabel) {
        return;
    }
    _gemLabel->setString(std::to_string(gems));
    setLabelColor(_gemLabel, playerHolds(gems) ? engine::Color3B::WHITE : engine::Color3B::RED);
}

void ChestVisual::updateTimer(const std::string& text) {
    if (_timerLabel) {
        _timerLabel->setString(text);
    }
}

void ChestVisual::removeChestOpenInfo() {
    for (engine::Node* node : {static_cast<engine::Node*>(_actionLabel),
                               static_cast<engine::Node*>(_gemIcon),
                               static_cast<engine::Node*>(_gemLabel)}) {
        if (node) {
            node->removeFromParent();
        }
    }
    // The pointers are not owning and the nodes may be gone after removal. The null also tells
    // updateGemAmount that there is no number to change.
    _actionLabel = nullptr;
    _gemIcon = nullptr;
    _gemLabel = nullptr;
}

// Touch

void ChestVisual::buttonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Acts on release over the button only; a press, a move or a cancelled touch does nothing.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The running tutorial step is closed before a popup is pushed or the buy callback runs.
    if (UserSystem::getInstance()->getIsTutorial()) {
        ScreenOpeners::get().closeTutorialNow();
    }
    if (_isForShop) {
        if (_screen) {
            // A shop chest comes from the visual's own copy, with no lookup by id as for the
            // slots.
            if (auto* popup = ChestOpenConfirmPopup::create(_screen, &_chest)) {
                _screen->pushPopup(popup);
            }
        }
        return;
    }
    // Looked up at the touch, since the state may have moved on after the last clock event. If the
    // chest is no longer held, the touch is ignored.
    const Chest* chest =
        ChestSystem::getInstance()->getChestById(static_cast<engine::Node*>(sender)->getTag());
    if (!chest) {
        return;
    }
    switch (chest->state) {
        case ChestState::Ready:
            // Without a callback from the owner, touching a ready chest does nothing.
            if (_buyCallback) {
                _buyCallback(sender);
            }
            break;
        case ChestState::Locked:
        case ChestState::Opening:
            if (_screen) {
                if (auto* popup = ChestOpenConfirmPopup::create(_screen, chest)) {
                    _screen->pushPopup(popup);
                }
            }
            break;
        case ChestState::Opened:
            break;
    }
}

// Chest clock and live events

void ChestVisual::oneSecondUpdate() {
    // The live chest is read on each clock event; once it is gone the visual stays as it last
    // looked until its owner removes it.
    const Chest* chest = ChestSystem::getInstance()->getChestById(_chestId);
    if (!chest) {
        return;
    }
    if (chest->getIsForShop()) {
        updateGemAmount(chest->priceInGem);
        return;
    }
    if (chest->state == ChestState::Opening) {
        updateTimer(chest->getRemainingTimeString());
        // True only on the first clock event after opening began, so the animation is not
        // restarted each second.
        if (_shownState != ChestState::Opening) {
            playAnimation(kActiveAnimation);
            // Has to come before the label is built, because the first gem number is worked out
            // from the copy.
            _chest.breakTime = chest->breakTime;
            buildActionLabel(ChestState::Opening);
            if (_timerSprite) {
                _timerSprite->setVisible(true);
            }
        }
        // Takes the live chest's price on each clock event, and checks the colour again against
        // the gems held now.
        updateGemAmount(chest->calculateGem());
    } else if (chest->state == ChestState::Ready && _shownState != ChestState::Ready) {
        // Compared only with the last shown state, so a chest going straight from locked to ready
        // is handled too.
        playAnimation(kReadyAnimation);
        removeChestOpenInfo();
        if (_timerSprite) {
            _timerSprite->setVisible(false);
        }
        _button->loadTextureNormal(kReadyFrame, engine::ui::TextureResType::PLIST);
        buildActionLabel(ChestState::Ready);
    }
    // Stored last, because the comparisons above need the old state; set earlier, the change would
    // never be drawn.
    _chest.state = chest->state;
    _shownState = chest->state;
}

void ChestVisual::onLiveOpsEvent(int liveOpsType) {
    // Goes on only for the chest sale event, while a sale is shown and its end is reached. With an
    // end of 1000, an event at 999 is ignored and one at 1000 ends the sale, the same limit as
    // when the chest was built.
    if (liveOpsType != static_cast<int>(LiveOpsType::ChestSale) || !_onSale ||
        UserSystem::getInstance()->getNowTime() < _saleEnd) {
        return;
    }
    if (_saleBadge) {
        _saleBadge->setVisible(false);
    }
    // Must be cleared before the pair is rebuilt, since the flag chooses between the sale price
    // and the list price.
    _onSale = false;
    buildPricePair();
}

void ChestVisual::onEnter() {
    engine::Node::onEnter();
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The checks keep a listener from being registered twice. The callbacks hold a bare pointer to
    // this visual, so onExit has to remove them.
    if (!_chestTimerListener) {
        _chestTimerListener = engine::EventListenerCustom::create(
            ChestSystem::kChestTimerEvent, [this](engine::EventCustom*) { oneSecondUpdate(); });
        dispatcher->addEventListenerWithFixedPriority(_chestTimerListener.get(),
                                                      kChestVisualListenerPriority);
    }
    if (!_liveOpsListener) {
        _liveOpsListener = engine::EventListenerCustom::create(
            LiveOpsEvent::kName, [this](engine::EventCustom* event) {
                // An event of another class under the same name is ignored.
                if (const auto* liveOps = dynamic_cast<const LiveOpsEvent*>(event)) {
                    onLiveOpsEvent(static_cast<int>(liveOps->type));
                }
            });
        dispatcher->addEventListenerWithFixedPriority(_liveOpsListener.get(),
                                                      kChestVisualListenerPriority);
    }
}

void ChestVisual::onExit() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The loop goes over the members' addresses so that it clears the members themselves; a later
    // onEnter then registers new listeners.
    for (auto* listener : {&_chestTimerListener, &_liveOpsListener}) {
        if (*listener) {
            dispatcher->removeEventListener(listener->get());
            *listener = nullptr;
        }
    }
    engine::Node::onExit();
}

}  // namespace Galdora
