/*
 * Keeps one bar that is moved from screen to screen and shows the player's gold, gems and chests,
 * the rooster overlay, the back button and the XP booster's time left. The amounts come from
 * UserSystem and ChestSystem; _shown holds what the labels were last settled on, and a difference
 * between the two is what drives the display. showResoueceCollecting marks a rise in _pending, the
 * next update() turns the mark into a timed count, and the tick methods write the label and settle
 * _shown when the count ends. A fall, or a refresh through updateUI, is written at once. Screens
 * take the bar over through changeParent, which also restarts its timers.
 */
#include "game/world/map/top_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/widgets/rooster_info_overlay.h"
#include "game/shop/chest_system.h"

namespace Galdora {

namespace {

const char* const kTopBarBackgroundFrame = "TB_background.png";
const char* const kTopBarBackFrame = "TB_backButton.png";
const char* const kBoosterFrame = "HUD_Booster.png";
const char* const kPlusFrame = "HUD_Plus_button.png";
const char* const kBarFrames[TopBar::kBarCount] = {"HUD_GoldBar.png", "HUD_GemBar.png",
                                                   "HUD_ChestBar.png"};
const char* const kIconFrames[TopBar::kBarCount] = {"CA_Gold.png", "CA_Gem.png", "CA_Chest.png"};

// The background hangs by its top edge, which lies this far above the visible top of the screen.
constexpr float kAboveTop = 1;
const engine::Vec2 kOverlayPosition(42.65f, 1.17f);
constexpr int kTopBarOverlayZOrder = 11;
const engine::Vec2 kBackPosition(19.21f, 13.33f);
constexpr float kBackScale = 0.8f;
constexpr int kBackZOrder = 22;
constexpr int kBackCloneZOrder = 24;
const engine::Vec2 kBoosterPosition(115.08f, -19.62f);
const engine::Vec2 kBoosterLabelPosition(36.64f, 7.74f);
constexpr float kTopBarLabelSize = 9;
const auto kBoosterStyle = static_cast<LabelStyle>(9);
const auto kAmountStyle = static_cast<LabelStyle>(8);

// Each bar sits this far above the background's bottom; its parts from its left middle.
constexpr float kBarHeight = 14.61f;
// These tables and the per-bar arrays share one index, so a new bar needs an entry in each of
// them.
const float kBarX[TopBar::kBarCount] = {212, 302, 392};
const engine::Size kTouchArea(40, 14);
const engine::Vec2 kFramePosition(24.67f, 0);
const engine::Vec2 kIconPosition(14, 0);
constexpr float kIconScale = 0.8f;
constexpr float kAmountInFrame = 0.55f;
constexpr int kPlusZOrder = 2;
constexpr int kAmountZOrder = 3;
constexpr int kIconZOrder = 4;

// Amounts from the cap upwards show the fixed text instead: 9999999 gold is written as it is,
// 10000000 becomes "+9999999". setResourcesLabel uses the same limits to decide whether a rise is
// counted or written at once.
constexpr int64_t kGoldCap = 10000000;
constexpr int64_t kGemCap = 100000;
const char* const kGoldCapText = "+9999999";
const char* const kGemCapText = "+99999";
constexpr float kGoldTickSeconds = 0.053333f;
// This is the length of a whole gem count, split over the gain: 4 gems tick every 0.2 s. The gold
// and chest values are the time between two ticks instead, so those counts last longer for a
// larger gain.
constexpr float kGemCountSeconds = 0.8f;
constexpr float kChestTickSeconds = 0.1f;

constexpr float kBounceScale = 1.3f;
constexpr float kFirstTickBounceSeconds = 0.8f;
constexpr float kScaleBounceSeconds = 0.2f;
constexpr float kChestPulseSeconds = 2;
constexpr float kBoosterFadeSeconds = 0.4f;

// Flying icons.
constexpr float kFlyStartScale = 0.7f;
constexpr int kFlyCentreJitter = 7;
constexpr int kFlyHopJitter = 15;
constexpr float kFlyStagger = 0.1f;
constexpr float kFlyFadeInSeconds = 0.3f;
constexpr float kFlyHopSeconds = 0.3f;
constexpr float kFlyMoveSeconds = 0.8f;
constexpr float kFlyArriveScale = 1.05f;
constexpr float kFlyArriveSeconds = 0.01f;
constexpr float kFlyFadeOutSeconds = 0.3f;

// Shop items of the resources tab: type 7 with these sub-types.
constexpr int kGemPackageSubType = 41;
constexpr int kGoldPackageSubType = 50;
constexpr int kResourcesCategory = 4;

// The static reference keeps the bar alive while no screen holds it. It is returned by reference
// so that getInstance and purge can replace it.
engine::RefPtr<TopBar>& topBarInstance() {
    static engine::RefPtr<TopBar> bar;
    return bar;
}

// Both ends are included: for -7 and 7 the remainder of a division by 15 is 0 to 14, which gives
// -7 to 7. high must not be below low, as the divisor could then be zero.
int randomBetween(int low, int high) {
    return low + static_cast<int>(engine::Random::lrand48() % (high - low + 1));
}

// The counters are scheduled under these same keys in setResourcesLabel. A key that differed here
// would hide a running count from showResoueceCollecting and leave the ticks unable to stop
// themselves.
const char* counterKey(int bar) {
    switch (bar) {
        case TopBar::GoldBar:
            return TopBar::kGoldCounterKey;
        case TopBar::GemBar:
            return TopBar::kGemCounterKey;
        default:
            return TopBar::kChestCounterKey;
    }
}

// A gain of 1 sends one icon, 2 to 4 send two, and 5 or more send five, so a large gain does not
// flood the screen with sprites.
int flyingIconCount(int64_t amount) {
    if (amount <= 1) {
        return 1;
    }
    return amount <= 4 ? 2 : 5;
}

}  // namespace

// While there is no instance, each call tries to make one, so a caller that must not create the
// bar asks hasInstance first.
TopBar* TopBar::getInstance() {
    if (!topBarInstance()) {
        topBarInstance() = engine::createRef(new TopBar(), [](TopBar* bar) { return bar->init(); });
    }
    return topBarInstance().get();
}

bool TopBar::hasInstance() {
    return static_cast<bool>(topBarInstance());
}

void TopBar::purge() {
    // The local reference holds the bar through its removal and until the static one is cleared;
    // without it the last lines could work on a freed object.
    engine::RefPtr<TopBar> bar = topBarInstance();
    if (!bar) {
        return;
    }
    if (bar->getParent()) {
        bar->removeFromParent();
    }
    bar->LayerExtension::cleanup();
    bar->_parentScreen = nullptr;
    topBarInstance() = nullptr;
}

bool TopBar::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    // The bar lies over its screen: it takes no touches itself and never animates in or out.
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    GameHelpers::addLocalizedSpriteFrames(kSheet);

    // The background comes first because the overlay, back button, booster sign and bars are all
    // its children. It and the bars are required; the overlay, back button and booster sign may be
    // missing, which is why later methods test them for null.
    _background = engine::Sprite::createWithSpriteFrameName(kTopBarBackgroundFrame);
    if (!_background) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _background->setAnchorPoint(engine::Vec2(0.5f, 1));
    _background->setPosition(origin.x + view.width / 2, origin.y + view.height + kAboveTop);
    addChild(_background);

    _roosterOverlay = RoosterInfoOverlay::create();
    if (_roosterOverlay) {
        _roosterOverlay->setPosition(kOverlayPosition);
        _background->addChild(_roosterOverlay, kTopBarOverlayZOrder);
    }
    _backButton = createBackButton(kBackZOrder);

    _boosterSign = engine::Sprite::createWithSpriteFrameName(kBoosterFrame);
    if (_boosterSign) {
        _boosterSign->setPosition(kBoosterPosition);
        // The label is a child of the sign, so it needs the cascade to fade along with it in
        // setBoosterBarVisible and setBoosterBarOpacity.
        _boosterSign->setCascadeOpacityEnabled(true);
        _background->addChild(_boosterSign);
        _boosterLabel = gdLabel::create("", kTopBarLabelSize, kBoosterStyle);
        if (_boosterLabel) {
            _boosterLabel->setPosition(kBoosterLabelPosition);
            _boosterLabel->setTextColor(engine::Color4B::WHITE);
            _boosterSign->addChild(_boosterLabel);
        }
        // Hidden until oneSecondUpdate finds booster time left.
        _boosterSign->setVisible(false);
    }

    for (int bar = 0; bar < kBarCount; ++bar) {
        if (!initBar(bar)) {
            return false;
        }
    }
    UserSystem* user = UserSystem::getInstance();
    // Starting from the present amounts keeps the first showing from treating the player's whole
    // wallet as a fresh gain and counting it up from zero.
    _shown = {user->gold, user->gems, ChestSystem::getInstance()->getCurrentChestsCount()};
    for (int bar = 0; bar < kBarCount; ++bar) {
        _bars[static_cast<size_t>(bar)].amount->setString(amountText(bar, _shown[bar]));
    }
    return true;
}

bool TopBar::initBar(int bar) {
    BarParts& parts = _bars[static_cast<size_t>(bar)];
    parts.node = engine::Node::create();
    parts.touchArea = engine::ui::Widget::create();
    parts.plus = engine::Sprite::createWithSpriteFrameName(kPlusFrame);
    parts.frame = engine::Sprite::createWithSpriteFrameName(kBarFrames[bar]);
    parts.amount = gdLabel::create("", kTopBarLabelSize, kAmountStyle);
    parts.icon = engine::Sprite::createWithSpriteFrameName(kIconFrames[bar]);
    // Every part is checked before the first is attached, so a bar that cannot be completed adds
    // nothing to the background, and the rest of the class can use the parts of a bar without null
    // checks.
    if (!parts.node || !parts.touchArea || !parts.plus || !parts.frame || !parts.amount ||
        !parts.icon) {
        return false;
    }
    parts.node->setPosition(kBarX[bar], kBarHeight);
    _background->addChild(parts.node);

    const engine::Vec2 leftMiddle(0, 0.5f);
    parts.touchArea->setContentSize(kTouchArea);
    parts.touchArea->setAnchorPoint(leftMiddle);
    parts.touchArea->setTouchEnabled(true);
    parts.touchArea->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            barButtonCallback(sender, type);
        });
    // All three areas share one callback, which tells the bars apart by this tag.
    parts.node->addChild(parts.touchArea, 0, kTouchTags[static_cast<size_t>(bar)]);

    parts.plus->setAnchorPoint(leftMiddle);
    parts.node->addChild(parts.plus, kPlusZOrder, kPlusTags[static_cast<size_t>(bar)]);

    parts.frame->setAnchorPoint(leftMiddle);
    parts.frame->setPosition(kFramePosition);
    parts.node->addChild(parts.frame);

    parts.amount->setTextColor(engine::Color4B::WHITE);
    parts.amount->setIsPointNumber(true);
    // The label sits a little right of the frame's middle: a frame 60 wide would put it at 24.67 +
    // 60 * 0.55 = 57.67.
    parts.amount->setPosition(
        kFramePosition.x + parts.frame->getContentSize().width * kAmountInFrame, 0);
    parts.node->addChild(parts.amount, kAmountZOrder);

    parts.icon->setAnchorPoint(leftMiddle);
    parts.icon->setScale(kIconScale);
    parts.icon->setPosition(kFramePosition + kIconPosition);
    // addResourcesAnimation finds the icon by this name to learn where the flying icons must land;
    // without the name no icons would fly.
    parts.icon->setName(kIconFrames[bar]);
    parts.node->addChild(parts.icon, kIconZOrder);
    return true;
}

// Builds both the bar's own button and the clones, which differ only in z-order. The background
// owns the result.
engine::ui::Button* TopBar::createBackButton(int zOrder) {
    auto* button =
        engine::ui::Button::create(kTopBarBackFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setPosition(kBackPosition);
    button->setScale(kBackScale);
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            backButtonCallback(sender, type);
        });
    _background->addChild(button, zOrder);
    return button;
}

// Placement and visibility

void TopBar::changeParent(LayerExtension* parent, bool showXpBar, bool force,
                          bool showShopShortcuts) {
    // The steps up to the early return are applied on every call with a parent, even when the bar
    // then stays where it is: the shortcuts are set, the back button is shown and the flying icons
    // are removed.
    if (!parent) {
        return;
    }
    toggleShopShortkey(showShopShortcuts);
    setBackVisible(true);
    for (BarParts& parts : _bars) {
        // Up to five icons of one gain share the name and getChildByName gives one at a time,
        // hence the loop. Icons still in flight would otherwise travel with the bar to the next
        // screen.
        while (engine::Node* icon = parts.node->getChildByName(kFlyingIconName)) {
            icon->removeFromParent();
        }
    }
    // A parent that already has a child of this name is left alone unless force is set. With force
    // and an unchanged parent the move below is skipped, but the amounts and timers are still
    // refreshed.
    if (!force && parent->getChildByName(kChildName)) {
        return;
    }
    if (parent != getParent()) {
        // The extra reference covers the time between leaving the old parent and being taken by
        // the new one. Removal without cleanup is meant to spare the bar's running actions and
        // callbacks, which resume() sets going again.
        engine::RefPtr<TopBar> keep(this);
        if (getParent()) {
            removeFromParentAndCleanup(false);
        }
        parent->pushOverlay(this);
        setName(kChildName);
        _parentScreen = parent;
        resume();
    }
    updateGemAndGold();
    updateRoosterUI();
    checkIsChestInventoryFull();
    // Must come before startTimers, since it would drop the timers started there. It also ends any
    // count that is still running.
    unscheduleAllCallbacks();
    startTimers();
    // False leaves the XP bar as it is; it does not hide it.
    if (showXpBar) {
        setXpBarVisible(true);
    }
}

void TopBar::setParentLayerExtension(LayerExtension* parent) {
    _parentScreen = parent;
}

void TopBar::setBackEnable(bool enabled) {
    if (_backButton) {
        _backButton->setEnabled(enabled);
    }
}

void TopBar::setBackVisible(bool visible) {
    if (_backButton) {
        _backButton->setVisible(visible);
    }
}

// The clone lies exactly over the bar's own button, with a higher z-order. It is not stored, so
// setBackEnable and setBackVisible do not reach it, and the caller has to remove it.
engine::ui::Button* TopBar::getBackButtonClone() {
    return createBackButton(kBackCloneZOrder);
}

void TopBar::setXpBarVisible(bool visible) {
    if (_roosterOverlay) {
        _roosterOverlay->setXpBarVisible(visible);
    }
    setBoosterBarOpacity(visible);
}

// Fades the opacity only. Whether the sign is visible at all is decided each second by
// oneSecondUpdate from the time left, so a faded-out sign stays unseen even when that timer marks
// it visible.
void TopBar::setBoosterBarVisible(bool visible) {
    if (!_boosterSign) {
        return;
    }
    _boosterSign->runAction(
        visible ? static_cast<engine::Action*>(engine::FadeIn::create(kBoosterFadeSeconds))
                : engine::FadeOut::create(kBoosterFadeSeconds));
}

void TopBar::setBoosterBarOpacity(bool opaque) {
    if (_boosterSign) {
        _boosterSign->setOpacity(opaque ? 255 : 0);
    }
}

void TopBar::toggleRoosterOverlay(bool visible) {
    if (_roosterOverlay) {
        _roosterOverlay->setVisible(visible);
    }
    setBoosterBarOpacity(visible);
}

// Hiding the overlay also turns off the shop shortcuts, as barButtonCallback ignores touches while
// it is not visible.
void TopBar::setRoosterInfoOverlayVisible(bool visible, bool withChestBar) {
    if (_roosterOverlay) {
        _roosterOverlay->setVisible(visible);
    }
    if (withChestBar) {
        _bars[ChestBar].node->setVisible(visible);
    }
}

void TopBar::toggleShopShortkey(bool visible) {
    for (BarParts& parts : _bars) {
        parts.touchArea->setVisible(visible);
        parts.plus->setVisible(visible);
    }
}

// The flag is kept because updateGemAndGold applies it again whenever it refreshes the chest bar.
void TopBar::setIsInChestScene(bool inChestScene) {
    _inChestScene = inChestScene;
    _bars[ChestBar].touchArea->setVisible(!inChestScene);
    _bars[ChestBar].plus->setVisible(!inChestScene);
}

// Refreshing

void TopBar::updateUI() {
    updateGemAndGold();
    updateRoosterUI();
    checkIsChestInventoryFull();
}

void TopBar::updateGemAndGold() {
    for (int bar : {GoldBar, ChestBar, GemBar}) {
        // A pending bar is waiting for update() to start its count. Writing it here would move
        // _shown to the new amount, and update() would then find no rise to count.
        if (_pending[bar]) {
            continue;
        }
        const int64_t amount = currentAmount(bar);
        _bars[static_cast<size_t>(bar)].amount->setString(amountText(bar, amount));
        // The bounce marks a real change; the many refreshes with equal amounts leave the label
        // still.
        if (amount != _shown[bar]) {
            currencyScaleAnimation(_bars[static_cast<size_t>(bar)].amount);
        }
        _shown[bar] = amount;
        if (bar == ChestBar) {
            setIsInChestScene(_inChestScene);
        }
    }
}

void TopBar::updateRoosterUI() {
    // With no roosters there is nothing to show, so the overlay keeps its last state.
    if (_roosterOverlay && RoosterSystem::getInstance()->getUserRoostersDataSize() > 0) {
        _roosterOverlay->updateUI();
    }
}

void TopBar::checkIsChestInventoryFull() {
    gdLabel* label = _bars[ChestBar].amount;
    if (ChestSystem::getInstance()->getCurrentChestsCount() >= ChestSystem::kMaxChests) {
        // This runs on every refresh, so the tag is checked first; otherwise a new endless pulse
        // would be stacked on the label each time.
        if (!label->getActionByTag(kChestFullActionTag)) {
            auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
                engine::TintTo::create(kChestPulseSeconds, engine::Color3B::RED),
                engine::TintTo::create(kChestPulseSeconds, engine::Color3B::WHITE)));
            pulse->setTag(kChestFullActionTag);
            label->runAction(pulse);
        }
    } else {
        // Stopping the pulse leaves the tint wherever it was between red and white, so the colour
        // has to be set back.
        label->stopActionByTag(kChestFullActionTag);
        label->setColor(engine::Color3B::WHITE);
    }
}

void TopBar::showLevelUpAnimation() {
    if (_roosterOverlay) {
        _roosterOverlay->showLevelUpAnimation();
    }
}

gdLabel* TopBar::getLevelLabel() const {
    return _roosterOverlay ? _roosterOverlay->getLevelLabel() : nullptr;
}

engine::Size TopBar::getRoosterLogoBackSize() const {
    return _roosterOverlay ? _roosterOverlay->getRoosterLogoBackSize() : engine::Size();
}

engine::Size TopBar::getTopbarWoodenHeaderSize() const {
    return _background ? _background->getContentSize() : engine::Size();
}

float TopBar::getBackgroundHeight() const {
    return getTopbarWoodenHeaderSize().height;
}

int64_t TopBar::currentAmount(int bar) const {
    const UserSystem* user = UserSystem::getInstance();
    switch (bar) {
        case GoldBar:
            return user->gold;
        case GemBar:
            return user->gems;
        default:
            return ChestSystem::getInstance()->getCurrentChestsCount();
    }
}

std::string TopBar::amountText(int bar, int64_t amount) {
    switch (bar) {
        case GoldBar:
            return amount < kGoldCap ? std::to_string(amount) : kGoldCapText;
        case GemBar:
            return amount < kGemCap ? std::to_string(amount) : kGemCapText;
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(amount),
                          ChestSystem::kMaxChests);
            return text;
        }
    }
}

// Counting

void TopBar::showResoueceCollecting() {
    // Runs on entering, once a second and on request. A rise sends icons and marks the bar for the
    // next update(); a fall is written at once with no animation.
    for (int bar = 0; bar < kBarCount; ++bar) {
        // A bar that is counting up takes the wallet as shown when it ends; starting again
        // now would count the same rise twice.
        if (isScheduled(counterKey(bar))) {
            continue;
        }
        const int64_t amount = currentAmount(bar);
        if (amount > _shown[bar]) {
            addResourcesAnimation(bar, amount - _shown[bar], true, engine::Vec2());
            // Set even if addResourcesAnimation returned early, for example while _holdFlyingIcons
            // is set: the amount still counts up, just without icons.
            _pending[bar] = true;
        } else if (amount < _shown[bar]) {
            updateGemAndGold();
        }
    }
}

// Sends icons from the screen's centre or from start, a world position, to the bar's icon. It only
// draws: neither the label nor _shown is touched.
void TopBar::addResourcesAnimation(int bar, int64_t amount, bool fromCentre,
                                   const engine::Vec2& start) {
    if (_holdFlyingIcons || bar < 0 || bar >= kBarCount) {
        return;
    }
    BarParts& parts = _bars[static_cast<size_t>(bar)];
    engine::Node* icon = parts.node->getChildByName(kIconFrames[bar]);
    if (!icon) {
        return;
    }
    // The icons are children of the bar's node, so both the target and their starting points are
    // converted to its space.
    const engine::Vec2 target =
        parts.node->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(view.width / 2, view.height / 2);

    const int count = flyingIconCount(amount);
    for (int i = 0; i < count; ++i) {
        auto* flying = engine::Sprite::createWithSpriteFrameName(kIconFrames[bar]);
        if (!flying) {
            return;
        }
        flying->setAnchorPoint(engine::Vec2(0, 0.5f));
        flying->setOpacity(0);
        flying->setScale(kFlyStartScale);
        flying->setName(kFlyingIconName);
        parts.node->addChild(flying);
        if (fromCentre) {
            // One offset serves for x and y, so the icons start spread along a diagonal: 5 gives
            // the centre moved by (5, 5).
            const auto e = static_cast<float>(randomBetween(-kFlyCentreJitter, kFlyCentreJitter));
            flying->setPosition(parts.node->convertToNodeSpace(centre + engine::Vec2(e, e)));
        } else {
            flying->setPosition(parts.node->convertToNodeSpace(start));
        }
        const auto d = static_cast<float>(randomBetween(-kFlyHopJitter, kFlyHopJitter));
        const engine::BezierConfig hop{engine::Vec2(-d, d), engine::Vec2(d, -d),
                                       engine::Vec2(d + 3, -d - 15)};
        // One icon's sequence takes 0.3 + 0.3 + 0.8 + 0.01 + 0.3 = 1.71 s and each starts 0.1 s
        // after the one before, so five icons are gone after about 2.11 s. MoveTo aims at a fixed
        // point, so the icons land together however the random hop scattered them.
        flying->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * kFlyStagger),
            engine::FadeIn::create(kFlyFadeInSeconds),
            engine::EaseSineOut::create(engine::Spawn::create(
                engine::RotateBy3D::create(kFlyHopSeconds, engine::Vec3(0, 360, 0)),
                engine::BezierBy::create(kFlyHopSeconds, hop))),
            engine::EaseExponentialIn::create(engine::MoveTo::create(kFlyMoveSeconds, target)),
            engine::ScaleTo::create(kFlyArriveSeconds, kFlyArriveScale),
            engine::FadeOut::create(kFlyFadeOutSeconds), engine::RemoveSelf::create()));
    }
}

// Called from update() for a pending bar whose amount differs from _shown. It starts the counter
// that fits the bar, or writes the capped text when the new amount is too large to be shown in
// full.
void TopBar::setResourcesLabel(gdLabel* label, int64_t from, int64_t to, int bar) {
    const int64_t difference = to - from;
    switch (bar) {
        case GoldBar:
            if (to < kGoldCap) {
                _goldRemaining = static_cast<float>(difference) / 2;
                // The mark is cleared as soon as the counter is scheduled; if it stayed, update()
                // would start the count over on every frame.
                _pending[GoldBar] = false;
                schedule([this, to](float) { tickGold(to); }, kGoldTickSeconds, kGoldCounterKey);
            } else {
                // Nothing to count: the capped text. The bar is no longer pending, so that a
                // later drop is written.
                label->setString(kGoldCapText);
                currencyScaleAnimation(label);
                _shown[GoldBar] = currentAmount(GoldBar);
                _pending[GoldBar] = false;
            }
            break;
        case GemBar:
            if (to < kGemCap) {
                _pending[GemBar] = false;
                const float interval = kGemCountSeconds / static_cast<float>(difference);
                schedule([this, from, to, interval](
                             float elapsed) { tickCount(GemBar, from, to, interval, elapsed); },
                         interval, kGemCounterKey);
            } else {
                label->setString(kGemCapText);
                currencyScaleAnimation(label);
                _shown[GemBar] = currentAmount(GemBar);
                _pending[GemBar] = false;
            }
            break;
        case ChestBar:
            if (to <= ChestSystem::kMaxChests) {
                _pending[ChestBar] = false;
                schedule(
                    [this, from, to](float elapsed) {
                        tickCount(ChestBar, from, to, kChestTickSeconds, elapsed);
                    },
                    kChestTickSeconds, kChestCounterKey);
            }
            break;
        default:
            break;
    }
}

void TopBar::currencyScaleAnimation(gdLabel* label) {
    if (!label) {
        return;
    }
    label->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::ScaleTo::create(kScaleBounceSeconds, kBounceScale)),
        engine::EaseBounceIn::create(engine::ScaleTo::create(kScaleBounceSeconds, 1.0f))));
}

// One large bounce for each bar while the bar stays on a screen: the flags are cleared in onEnter,
// so later counts on the same screen run without it.
void TopBar::bounceOnFirstTick(int bar) {
    if (_bounced[bar]) {
        return;
    }
    _bounced[bar] = true;
    _bars[static_cast<size_t>(bar)].amount->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(
            engine::ScaleTo::create(kFirstTickBounceSeconds, kBounceScale)),
        engine::EaseBounceIn::create(engine::ScaleTo::create(kFirstTickBounceSeconds, 1.0f))));
}

// Halves the distance left at each tick, so even a large gain ends after few ticks. From 100 to
// 200 the label shows 150, 175, 188, 194, 197 and 199, and the seventh tick writes 200 and stops.
void TopBar::tickGold(int64_t to) {
    bounceOnFirstTick(GoldBar);
    gdLabel* label = _bars[GoldBar].amount;
    if (_goldRemaining > 1) {
        const auto remaining = static_cast<int64_t>(_goldRemaining);
        label->setString(amountText(GoldBar, to - remaining));
        _goldRemaining = static_cast<float>(remaining) / 2;
        return;
    }
    label->setString(amountText(GoldBar, to));
    _pending[GoldBar] = false;
    // Takes the wallet of this moment, not the count's target.
    _shown[GoldBar] = currentAmount(GoldBar);
    unschedule(counterKey(GoldBar));
}

void TopBar::tickCount(int bar, int64_t from, int64_t to, float interval, float elapsed) {
    bounceOnFirstTick(bar);
    int64_t& step = _steps[bar];
    if (step <= to - from) {
        // The scheduler fires at most once a frame: a count with steps shorter than a frame
        // takes every step its time has reached, so it lasts its time whatever the gain.
        _countSeconds[bar] += elapsed;
        const auto reached = OutsideNumber::clampDouble<int64_t>(
            std::round(_countSeconds[bar] / static_cast<double>(interval)));
        // The lower bound moves the count by at least one step a tick and the upper one stops it
        // at the target; the test above keeps the bounds in order, as std::clamp requires. For a
        // gain of 400 gems a step is 0.002 s, so a first tick after 0.0167 s jumps to step 8.
        step = std::clamp(reached, step, to - from);
        _bars[static_cast<size_t>(bar)].amount->setString(amountText(bar, from + step));
        ++step;
        return;
    }
    // Reached one tick after the last step was written, because step has then passed the gain.
    _pending[bar] = false;
    _shown[bar] = currentAmount(bar);
    unschedule(counterKey(bar));
}

// Engine callbacks

void TopBar::onEnter() {
    LayerExtension::onEnter();
    _bounced = {};
    // Must come before updateUI, which would write the new amounts straight away and leave no rise
    // to count for what was gained while the bar was off screen.
    showResoueceCollecting();
    updateUI();
    startTimers();
}

void TopBar::onExit() {
    // A count cut off here has not settled _shown itself, so the next onEnter can find the same
    // rise and count it again.
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

void TopBar::startTimers() {
    scheduleUpdate();
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kOneSecondKey);
}

void TopBar::update(float dt) {
    LayerExtension::update(dt);
    for (int bar = 0; bar < kBarCount; ++bar) {
        if (!_pending[bar]) {
            continue;
        }
        // Ticks write from + step, so a count starts at 1 to show a change on its first tick. Both
        // values are left over from the bar's previous count and must be reset before a new one is
        // scheduled.
        _steps[bar] = 1;
        _countSeconds[bar] = 0;
        const int64_t amount = currentAmount(bar);
        if (amount != _shown[bar]) {
            setResourcesLabel(_bars[static_cast<size_t>(bar)].amount, _shown[bar], amount, bar);
        } else {
            // The wallet went back to what shows: nothing is left to count.
            _pending[bar] = false;
        }
    }
    UserSystem* user = UserSystem::getInstance();
    // The two requests differ in how a rise appears: walletChanged writes it at once, while
    // resourceCollectRequested lets it fly in and count up. Each flag is cleared once served.
    if (user->walletChanged) {
        updateUI();
        user->walletChanged = false;
    }
    if (user->resourceCollectRequested) {
        showResoueceCollecting();
        updateUI();
        user->resourceCollectRequested = false;
    }
}

// Touch handlers

void TopBar::backButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The touch is sent on as the back key, so the current screen handles both in one place and
    // the bar needs no knowledge of how that screen closes.
    engine::EventKeyboard back(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    getEventDispatcher()->dispatchEvent(&back);
}

void TopBar::barButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The shortcuts work only for a player with a rooster who is past the tutorial, on a known
    // parent screen and with the overlay showing.
    if (RoosterSystem::getInstance()->getUserRoostersDataSize() < 1 ||
        UserSystem::getInstance()->getIsTutorial() || !_parentScreen || !_roosterOverlay ||
        !_roosterOverlay->isVisible()) {
        return;
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int tag = node ? node->getTag() : engine::Node::INVALID_TAG;
    ScreenOpeners& openers = ScreenOpeners::get();
    // The gold and gem bars lead to the shop only if it has packages of that kind, so a touch does
    // nothing when there are none. The chest bar has no such condition.
    auto hasPackages = [](int subType) {
        return !ShopSystem::getInstance()
                    ->getItemsByTypeAndSubType(ShopItemType::Package, subType)
                    .empty();
    };
    if (tag == kTouchTags[ChestBar]) {
        openers.chestScene();
    } else if (tag == kTouchTags[GemBar] && hasPackages(kGemPackageSubType)) {
        openers.shopScene(-1, kResourcesCategory);
    } else if (tag == kTouchTags[GoldBar] && hasPackages(kGoldPackageSubType)) {
        openers.shopScene(-1, kResourcesCategory);
    }
}

// Timers

void TopBar::oneSecondUpdate(float) {
    // Picks up, within a second, changes in the amounts that came without either of the flags
    // update() looks at.
    showResoueceCollecting();
    updateRoosterUI();
    if (!_boosterSign || !_boosterLabel) {
        return;
    }
    const int remaining = UserSystem::getInstance()->getXpBoosterRemaining();
    if (remaining < 1) {
        _boosterSign->setVisible(false);
        return;
    }
    char text[32];
    // Hours are not padded, minutes and seconds take two digits: 3725 s gives "1:02:05".
    std::snprintf(text, sizeof text, "%d:%.2d:%.2d", remaining / 3600, (remaining % 3600) / 60,
                  remaining % 60);
    _boosterLabel->setString(text);
    _boosterSign->setVisible(true);
}

}  // namespace Galdora
