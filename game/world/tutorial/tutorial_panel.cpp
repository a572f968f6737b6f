/*
 * Runs the shared tutorial panel: a dimmed layer that shows a text, moves a screen's node above
 * the dimming and decides for each touch whether to swallow it. init fills the panel and placeOn
 * puts it on a screen; from then on handleTouch drives it, and a tap follows the text chain,
 * closes the panel, lifts the node or runs the callback. A lifted node's parent, position and
 * z-order are recorded so that closing or refilling can put it back. Open count, sub-step and
 * state select the pointing hand and the have-an-account button.
 */
#include "game/world/tutorial/tutorial_panel.h"

#include <map>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

const engine::Color4B kDimColour(20, 20, 20, 160);

// Marks the delayed close, so that a refill or a direct close can cancel it and leave other
// actions running.
constexpr int kCloseActionTag = 173;
// Above the lifted node, the button and the hand, below the popups pushed on the panel.
constexpr int kTouchCatcherZOrder = LayerExtension::kPopupZOrder - 1;

// The have-an-account button, from the top right of the visible area.
const engine::Vec2 kHaveAccountPlace(413.25f, -48.83f);
constexpr float kHaveAccountLabelSize = 8;
constexpr int kHaveAccountSubStep = 2;
constexpr int kHaveAccountState = 0;
constexpr int kHaveAccountFlavor = 1;

constexpr float kPulseSeconds = 0.2f;
constexpr float kHandLow = 0.9f;
constexpr float kHandHigh = 1.1f;

// The text whose node is lifted at this x on the screen.
constexpr const char* kPotionKey = "TUT_FORGET_HEALTH_POTION_2";
constexpr float kPotionX = 279;

constexpr TutorialMainState kLastAnalyticsState = 5;
constexpr const char* kStateEventPrefix = "tutorial_";

// Keys whose bubble stands at the top of the screen.
const char* const kTopKeys[] = {
    "TUT_WELCOME_01",          "TUT_WELCOME_02",     "TUT_FIRST_CREATE_ROOSTER",
    "TUT_ROOSTER_SCORE",       "TUT_ROOSTER_STATES", "TUT_RESULT_REWARDS",
    "TUT_KNOW_FIRST_OPPONENT", "TUT_WEAPON_COUNTER", "TUT_CAN_USE_WEAPONS"};

// The text a tap shows after a text, and whether it lifts the node at once.
struct NextText {
    const char* key;
    bool liftsNode;
};

// A text that is not a key here ends its chain, and the next tap falls to the close and node rules
// of handleTouch. From TUT_SHOP_SEE_ANOTHER one tap gives TUT_SHOP_CONSUMABLE, the second gives
// TUT_HEALTH_POTION and lifts the node, and the third finds no successor.
const std::map<std::string, NextText>& textChain() {
    static const std::map<std::string, NextText> chain = {
        {"TUT_WELCOME_01", {"TUT_WELCOME_02", false}},
        {"TUT_WELCOME_02", {"TUT_FIRST_CREATE_ROOSTER", true}},
        {"TUT_CAMPAIGN_MAP", {"TUT_CAMPAIGN_MAP_MOVE_FIRST_PART", false}},
        {"TUT_SHOP_FIRST", {"TUT_SHOP_BUY_KNIFE", true}},
        {"TUT_SHOP_SEE_ANOTHER", {"TUT_SHOP_CONSUMABLE", false}},
        {"TUT_SHOP_CONSUMABLE", {"TUT_HEALTH_POTION", true}},
        {"TUT_MANAGE_ROOSTER", {"TUT_ROOSTER_LEVEL", true}},
        {"TUT_CAN_USE_WEAPONS", {"TUT_WEAPON_COUNTER", true}},
        {"TUT_CLAN_FIRST", {"TUT_CLAN_SECOND", false}},
        {"TUT_CLAN_SECOND", {"TUT_CLAN_THIRD", false}},
        {"TUT_TOUR_FIRST", {"TUT_TOUR_SECOND", false}},
        {"TUT_SECRET_SHOP_01", {"TUT_SECRET_SHOP_02", false}},
        {"TUT_DAILY_LOGIN_01", {"TUT_DAILY_LOGIN_02", false}},
        {"TUT_NEW_FIGHTSYS_04", {"TUT_NEW_FIGHTSYS_05", false}},
        {"TUT_NEW_FIGHTSYS_05", {"TUT_NEW_FIGHTSYS_06", false}},
    };
    return chain;
}

// Where the hand points during the first-run tutorial, by the panel's open count and sub-step:
// x from the left of the visible area, y = the visible height times heightShare plus yOffset.
struct HandRow {
    int openCount;
    int subStep;
    float x;
    float heightShare;
    float yOffset;
    bool mirrored;
};

// The open count is the number of times the panel has been filled, so adding or dropping one fill
// in the first run shifts the rows for all later ones. At a visible height of 320 the row for
// count 2, sub-step 0 puts the hand at y 320 * 0.5 + 80.79 = 240.79.
const HandRow kHandRows[] = {
    {1, 2, 152.27f, 0, 59.65f, true},       {2, 0, 190.24f, 0.5f, 80.79f, false},
    {2, 2, 190.24f, 0.5f, 80.79f, false},   {7, 0, 372.49f, 0, 86.52f, true},
    {8, 1, 205.58f, 1, -123.13f, false},    {9, 4, 205.58f, 1, -123.13f, false},
    {10, 0, 126.44f, 1, -17.9f, false},     {10, 5, 126.44f, 1, -17.9f, false},
    {11, 1, 116.49f, 1, -33.9f, false},     {12, 1, 282.33f, 0.5f, -60.43f, false},
    {13, 1, 195.44f, 0.5f, -79.13f, false}, {14, 1, 241.4f, 0.5f, 15.46f, true},
    {16, 1, 179.84f, 0.5f, -3.06f, true},   {17, 1, 241.4f, 0.5f, 10.95f, true},
    {18, 0, 190.24f, 0.5f, 26.07f, false},  {18, 1, 190.24f, 0.5f, 26.07f, false},
    {19, 0, 153.87f, 0, 93.64f, true},      {20, 2, 260.17f, 0, 45.01f, false},
    {23, 0, 123.13f, 0.5f, -80.3f, true},   {24, 0, 389.54f, 0.5f, 68.9f, true},
};

engine::RefPtr<TutorialPanel>& instance() {
    static engine::RefPtr<TutorialPanel> panel;
    return panel;
}

bool isSetBubbleTop(const std::string& key) {
    for (const char* top : kTopKeys) {
        if (key == top) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Making the panel

TutorialPanel::TutorialPanel() = default;
TutorialPanel::~TutorialPanel() = default;

// Makes the panel on first use and keeps it for later calls. When init fails nothing is kept, and
// the next call tries again.
TutorialPanel* TutorialPanel::getInstance() {
    if (!instance()) {
        instance() = engine::createRef(new TutorialPanel(),
                                       [](TutorialPanel* panel) { return panel->init(); });
    }
    return instance().get();
}

bool TutorialPanel::hasInstance() {
    return static_cast<bool>(instance());
}

void TutorialPanel::purge() {
    // This reference keeps the panel alive to the end of the function, after the shared one is
    // dropped.
    engine::RefPtr<TutorialPanel> panel = instance();
    if (!panel) {
        return;
    }
    panel->closeTutorialPanel();
    panel->_callback = nullptr;
    panel->_mainMenuCallback = nullptr;
    // Closing detaches the panel without cleanup so that it can be used again; here, at its end,
    // the cleanup has to be asked for.
    panel->LayerExtension::cleanup();
    instance() = nullptr;
}

bool TutorialPanel::init() {
    if (!LayerExtension::initWithColor(kDimColour)) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    if (!_bubble.build(this, kContainerZOrder)) {
        return false;
    }
    _hand = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    _haveAccount =
        engine::ui::Button::create(kHaveAccountFrame, "", "", engine::ui::TextureResType::PLIST);
    auto* catcher = engine::Node::create();
    _touchCatcher = engine::EventListenerTouchOneByOne::create();
    if (!_hand || !_haveAccount || !catcher || !_touchCatcher) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float height = director->getVisibleSize().height;

    _haveAccount->setName(kHaveAccountName);
    // x counts from the left edge of the visible area and y down from its top: at a visible height
    // of 320 the button stands 320 - 48.83 = 271.17 above the lower edge.
    _haveAccount->setPosition(origin +
                              engine::Vec2(kHaveAccountPlace.x, height + kHaveAccountPlace.y));
    if (auto* label =
            gdLabel::createByKey(kHaveAccountKey, kHaveAccountLabelSize, LabelStyle::FirstPlain)) {
        label->setTextColor(engine::Color4B::WHITE);
        const engine::Size size = _haveAccount->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        _haveAccount->addChild(label);
    }
    _haveAccount->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            haveAccountCallback(sender, type);
        });
    _haveAccount->setVisible(false);
    addChild(_haveAccount, kHaveAccountZOrder);

    _hand->setVisible(false);
    // Started once and left running while the hand is hidden; updateHand only moves, flips and
    // shows the hand. One beat is two scalings of 0.2 seconds.
    _hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kPulseSeconds, kHandHigh),
                                 engine::ScaleTo::create(kPulseSeconds, kHandLow))));
    addChild(_hand, kHandZOrder);

    // The panel's own touches come ahead of its lifted node, which they may let through.
    _touchCatcher->setSwallowTouches(true);
    _touchCatcher->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return handleTouch(touch);
    };
    addChild(catcher, kTouchCatcherZOrder);
    // The listener's turn follows the draw order of the node it is bound to. Bound to the panel
    // itself, it would come after the children drawn above the panel, the lifted node among them.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchCatcher.get(), catcher);
    return true;
}

// Filling and placing

void TutorialPanel::init(const std::string& textKey, engine::Node* node, bool closeOnTap,
                         bool nodeTakesTouch, int liftCount) {
    engine::RefPtr<TutorialPanel> keep(this);
    // A close still waiting for its slide would otherwise take the freshly filled panel off the
    // screen.
    stopActionByTag(kCloseActionTag);
    // A node an earlier text left on the panel goes home first.
    putNodeBack();
    _secondNode = nullptr;

    _textKey = textKey;
    _node = node;
    _nodeParent = node ? node->getParent() : nullptr;
    _nodePosition = node ? node->getPosition() : engine::Vec2::ZERO;
    _nodeZOrder = node ? node->getLocalZOrder() : 0;
    // The count starts at 1 and rises before it is compared, so the first tap is number 2. For a
    // text without a successor, a liftCount of 2 lifts the node on the first tap and 3 on the
    // second.
    _tapCount = 1;
    ++_openCount;
    _closeOnTap = closeOnTap;
    _nodeTakesTouch = nodeTakesTouch;
    _liftCount = liftCount;
    // Every fill clears the modes, so a mode has to be set after init, not before it.
    _shopMode = false;
    _mainMenuMode = false;
    _pauseFlag = false;
    _pauseSceneMode = false;
    _type2 = false;
    _bubble.getGuide()->setVisible(true);
    _haveAccount->setVisible(false);
    _hand->setVisible(false);
    _bubble.setText(textKey);

    if (!textKey.empty()) {
        openThis();
        return;
    }
    // With no text to read first, the node is lifted at once and the bubble waits for a later
    // showText.
    liftNode();
    _bubble.waitBelow();
}

void TutorialPanel::initType2(const std::string& textKey, engine::Node* node, bool closeOnTap,
                              bool nodeTakesTouch, int liftCount) {
    // init clears _type2, so the call after it takes effect on each fill: the node is lifted at
    // once while the bubble stays open.
    init(textKey, node, closeOnTap, nodeTakesTouch, liftCount);
    changeToType2();
}

void TutorialPanel::initMainMenuLeftButtons(const std::string& textKey, engine::Node* node,
                                            engine::Node* secondNode, bool closeOnTap,
                                            int liftCount) {
    init(textKey, node, closeOnTap, /*nodeTakesTouch=*/true, liftCount);
    // Has to follow init, which forgets the second node.
    _secondNode = secondNode;
}

void TutorialPanel::placeOn(engine::Node* parent) {
    if (!parent || getParent() == parent) {
        return;
    }
    engine::RefPtr<TutorialPanel> keep(this);
    if (getParent()) {
        // Without cleanup the panel's actions, such as the pulse of the hand, survive the move to
        // another screen.
        removeFromParentAndCleanup(false);
    }
    setPosition(0, 0);
    parent->addChild(this, kZOrder);
}

// Bubble, node and hand

void TutorialPanel::openThis() {
    _bubbleTop = isSetBubbleTop(_textKey);
    _bubble.open(_bubbleTop, animated());
    _bubble.openGuide(animated());
}

void TutorialPanel::closeBubble() {
    _bubble.close(animated());
}

// Keeps the edge that openThis chose from the text that opened the panel, so the bubble does not
// change sides within a chain.
void TutorialPanel::showText(const std::string& key) {
    _textKey = key;
    _bubble.setText(key);
    _bubble.open(_bubbleTop, animated());
}

void TutorialPanel::setIsPauseScene(bool pauseScene) {
    _pauseSceneMode = pauseScene;
    if (pauseScene) {
        openThis();
    }
}

void TutorialPanel::setLogoSpriteVisible(bool visible) {
    _bubble.getGuide()->setVisible(visible);
}

// Takes effect once per fill, so liftCount drops by one at most, even when several texts of a
// chain ask for a lift.
void TutorialPanel::changeToType2() {
    if (_type2) {
        return;
    }
    _type2 = true;
    --_liftCount;
    updateHand();
    liftNode();
}

// Moves the node onto the panel without a visible jump: its place is converted to screen
// coordinates through the old parent, then into the panel's own, which has to happen before it is
// detached. A screenX of 0 or more replaces the horizontal place, a negative one keeps it. In shop
// mode the position is left as it is.
void TutorialPanel::liftNode(float screenX) {
    if (!_node || _nodeLifted) {
        return;
    }
    // Holds the node while it has no parent between the removal and the addChild.
    engine::RefPtr<engine::Node> node = _node;
    engine::Node* parent = node->getParent();
    if (!_shopMode && parent) {
        engine::Vec2 onScreen = parent->convertToWorldSpace(node->getPosition());
        if (screenX >= 0) {
            onScreen.x = screenX;
        }
        node->setPosition(convertToNodeSpace(onScreen));
    }
    if (parent) {
        node->removeFromParentAndCleanup(false);
    }
    addChild(node.get(), kLiftedZOrder);
    node->setVisible(true);
    _nodeLifted = true;
}

// The members are emptied before the tree is changed, so a second call finds nothing to do. A node
// that was never lifted is just forgotten, and one that has gained another parent in the meantime
// stays there.
void TutorialPanel::putNodeBack() {
    engine::RefPtr<engine::Node> node = std::move(_node);
    const bool lifted = _nodeLifted;
    _node = nullptr;
    _nodeLifted = false;
    engine::RefPtr<engine::Node> parent = std::move(_nodeParent);
    _nodeParent = nullptr;
    if (!node || !lifted) {
        return;
    }
    if (node->getParent() == this) {
        node->removeFromParentAndCleanup(false);
    }
    if (parent && !node->getParent()) {
        node->setPosition(_nodePosition);
        parent->addChild(node.get(), _nodeZOrder);
    }
}

void TutorialPanel::setSecondStep() {
    engine::RefPtr<engine::Node> second = std::move(_secondNode);
    _secondNode = nullptr;
    // The first node goes home before the second is recorded, because both use the same members
    // for parent, position and z-order.
    putNodeBack();
    if (!second) {
        return;
    }
    _node = second;
    _nodeParent = second->getParent();
    _nodePosition = second->getPosition();
    _nodeZOrder = second->getLocalZOrder();
    liftNode();
}

// Unlike putNodeBack, this does not return the node to its screen: it is removed with cleanup and
// lives on only if something else holds it. The record is emptied, so a later close has nothing to
// restore.
void TutorialPanel::releaseNode() {
    ++_subStep;
    updateHand();
    engine::RefPtr<engine::Node> node = std::move(_node);
    _node = nullptr;
    _nodeParent = nullptr;
    _nodeLifted = false;
    if (node && node->getParent()) {
        node->removeFromParent();
    }
}

// Changes where a lifted node returns to; the recorded position and z-order still apply. With
// null, putNodeBack takes the node off the panel and adds it nowhere.
void TutorialPanel::setNodeParent(engine::Node* parent) {
    _nodeParent = parent;
}

void TutorialPanel::checkHaveAccount() {
    // In state 0 and flavor 1, starting from sub-step 0 with TUT_WELCOME_01, the first tap leads
    // to sub-step 1 and the second to 2, where the button appears together with
    // TUT_FIRST_CREATE_ROOSTER.
    if (_subStep == kHaveAccountSubStep && _state == kHaveAccountState &&
        GameOptions::getInstance()->getFlavor() == kHaveAccountFlavor) {
        _haveAccount->setVisible(true);
    }
}

void TutorialPanel::updateHand() {
    // Hidden first, so that a pair of open count and sub-step without a row leaves no hand from
    // the previous one.
    _hand->setVisible(false);
    if (!UserSystem::getInstance()->getIsTutorial()) {
        return;
    }
    for (const HandRow& row : kHandRows) {
        if (row.openCount != _openCount || row.subStep != _subStep) {
            continue;
        }
        auto* director = engine::Director::getInstance();
        const float height = director->getVisibleSize().height;
        _hand->setPosition(director->getVisibleOrigin() +
                           engine::Vec2(row.x, height * row.heightShare + row.yOffset));
        _hand->setFlippedX(row.mirrored);
        _hand->setVisible(true);
        return;
    }
}

// Callbacks and state

void TutorialPanel::callCallBack() {
    // A copy: the callback may set the next one.
    Callback callback = _callback;
    // The callback stays set after the call, so later taps can run it again until it is replaced
    // or the panel is purged.
    if (callback) {
        callback();
    }
}

void TutorialPanel::callOnEnterMainMenuCallback() {
    Callback callback = _mainMenuCallback;
    if (callback) {
        callback();
    }
}

// The names "tutorial_1" to "tutorial_4" are also sent by TutorialSystem's first-run steps; the
// two flows share them.
void TutorialPanel::setTutorialState(TutorialMainState state) {
    // The sub-step restarts even when the state is set to its present value, while the event is
    // sent only on a change: going from 2 to 3 sends "tutorial_3", and setting 3 again sends
    // nothing.
    _subStep = 0;
    const bool changed = state != _state;
    _state = state;
    if (changed && state >= 0 && state <= kLastAnalyticsState) {
        AnalyticsWrapper::trackEvent(kStateEventPrefix + std::to_string(state));
    }
}

void TutorialPanel::haveAccountCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        ScreenOpeners::get().migrationEnterCodePopup(this, kMigrationTitleKey);
    }
}

// Touches

bool TutorialPanel::touchInside(const engine::Node* node, engine::Touch* touch) const {
    const engine::Node* parent = node ? node->getParent() : nullptr;
    // A bounding box is in the coordinates of the node's parent, so the touch is converted there.
    // A null, detached or hidden node is never hit, which keeps the hidden have-an-account button
    // from taking touches.
    return parent && node->isVisible() &&
           node->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()));
}

// False lets the touch through to what lies below, true swallows it. The rules run in a fixed
// order: the visible have-an-account button, the text chain, closing on a tap, a panel without a
// node, and last the counted lift. A text with a successor therefore moves on even when closeOnTap
// is set.
bool TutorialPanel::handleTouch(engine::Touch* touch) {
    if (touchInside(_haveAccount, touch)) {
        return false;
    }
    // The callbacks below may purge the panel; this reference keeps it alive until the function
    // returns.
    engine::RefPtr<TutorialPanel> keep(this);
    ++_tapCount;
    const auto next = textChain().find(_textKey);
    if (next != textChain().end()) {
        const NextText successor = next->second;
        showText(successor.key);
        if (getParent()) {
            ++_subStep;
        }
        // Both checks read the sub-step, so they come after it has been raised.
        checkHaveAccount();
        updateHand();
        if (successor.liftsNode) {
            changeToType2();
        }
        return true;
    }
    if (_closeOnTap) {
        // Closing comes first, so a callback that fills the panel again also cancels the close
        // still pending from here.
        closeThis();
        callCallBack();
        return true;
    }
    if (!_node) {
        callCallBack();
        return true;
    }
    checkHaveAccount();
    updateHand();
    // With a liftCount of 3 the first tap only raises the sub-step; the second lifts the node and
    // sends the bubble and the guide away.
    if (!_nodeLifted && _tapCount == _liftCount) {
        liftNode(_textKey == kPotionKey ? kPotionX : -1);
        _bubble.close(animated());
        _bubble.closeGuide(animated());
    } else if (_tapCount < _liftCount && getParent()) {
        ++_subStep;
    }
    if (_nodeTakesTouch) {
        // Tested after the lift, so the tap that lifts the node already counts if it falls on the
        // node's new place. The callback runs before the node receives the touch.
        if (touchInside(_node.get(), touch)) {
            callCallBack();
            return false;
        }
    } else if (_mainMenuMode && _tapCount > _liftCount) {
        callCallBack();
    }
    return true;
}

// Closing

void TutorialPanel::closeThis() {
    stopActionByTag(kCloseActionTag);
    _bubble.close(animated());
    _bubble.closeGuide(animated());
    if (!animated()) {
        closeTutorialPanel();
        return;
    }
    auto* close =
        engine::Sequence::create(engine::DelayTime::create(TutorialBubble::kSlideSeconds),
                                 engine::CallFunc::create([this] { closeTutorialPanel(); }));
    close->setTag(kCloseActionTag);
    runAction(close);
}

void TutorialPanel::closeTutorialPanel() {
    // Keeps the panel alive while it is taken off its parent.
    engine::RefPtr<TutorialPanel> keep(this);
    closeTutorialPanelNoRemove();
    if (getParent()) {
        removeFromParentAndCleanup(false);
    }
}

// Returns the node and forgets the second one, but leaves the panel on its parent with its text,
// bubble and hand unchanged.
void TutorialPanel::closeTutorialPanelNoRemove() {
    stopActionByTag(kCloseActionTag);
    putNodeBack();
    _secondNode = nullptr;
}

void TutorialPanel::describe(engine::PropertyList& properties) const {
    LayerExtension::describe(properties);
    if (!_textKey.empty()) {
        properties.emplace_back("text", _textKey);
    }
    properties.emplace_back("taps", std::to_string(_tapCount));
    // Reads yes from the lift until the node is put back or released.
    properties.emplace_back("lifted", _nodeLifted ? "yes" : "no");
}

}  // namespace Galdora
