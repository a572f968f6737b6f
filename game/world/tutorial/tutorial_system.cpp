/*
 * Runs one tutorial step at a time as a dim overlay on the screen that starts it. Starting a step
 * sends home what the last one lifted, moves the overlay to the new screen, stores the step number
 * in UserSystem and builds the step object named by the table row's kind. Touches go to that
 * object, and addNode moves screen nodes onto the overlay and records where they came from.
 * Closing takes the overlay off and hands those records to the close callback, which must be set
 * after init because init clears it. The bubble and guide are told whether time runs, and a close
 * waits only while it does.
 */
#include "game/world/tutorial/tutorial_system.h"

#include <cmath>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/world/map/top_bar.h"
#include "game/world/tutorial/tutorial_object.h"
#include "game/world/tutorial/tutorial_steps.h"

namespace Galdora {

namespace {

const engine::Color4B kOverlayColour(12, 12, 12, 220);

constexpr float kCloseDelaySeconds = 0.3f;
// Lets init and closeThis find and cancel a close that is still waiting.
constexpr int kTutorialSystemCloseActionTag = 171;

// Touches wait while time runs until the guide is this close to its resting height.
constexpr float kGuideSettledDistance = 8;

// The have-an-account button of step 1, under the resources bar's header.
constexpr float kHaveAccountInset = 5;
constexpr float kTutorialSystemHaveAccountLabelSize = 12;

// Pulses: the hand, the hand of step 4 (turned), and the nodes lifted at step 4.
constexpr float kTutorialSystemPulseSeconds = 0.2f;
constexpr float kTutorialSystemHandLow = 0.9f;
constexpr float kTutorialSystemHandHigh = 1.1f;
// The turned hand of step 4 swings around a smaller size than the usual 0.9 to 1.1.
constexpr float kTurnedHandLow = 0.62f;
constexpr float kTurnedHandHigh = 0.78f;
constexpr float kTurnedHandRotation = 90;
constexpr float kNodePulseLow = 0.8f;
constexpr float kNodePulseHigh = 1.16f;

// Keys whose bubble stands at the top of the screen.
const char* const kTutorialSystemTopKeys[] = {"TUT_STEP_TEXT_2", "TUT_STEP_TEXT_11",
                                              "TUT_STEP_TEXT_12"};

// Returned by reference so that getInstance can fill the holder and destroyInstance can empty it;
// after that the next getInstance builds a new overlay.
engine::RefPtr<TutorialSystem>& tutorialSystemInstance() {
    static engine::RefPtr<TutorialSystem> overlay;
    return overlay;
}

// Whole keys are compared, not prefixes: TUT_STEP_TEXT_2 is listed, but TUT_STEP_TEXT_20 to
// TUT_STEP_TEXT_24 must not match it.
bool tutorialSystemIsSetBubbleTop(const std::string& key) {
    for (const char* top : kTutorialSystemTopKeys) {
        if (key == top) {
            return true;
        }
    }
    return false;
}

// One beat is 0.2 s up to high and 0.2 s down to low, without end, so the action has to be stopped
// from outside. ScaleTo sets absolute scales: a node's own scale is replaced, not multiplied.
engine::Action* pulse(float low, float high) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kTutorialSystemPulseSeconds, high),
                                 engine::ScaleTo::create(kTutorialSystemPulseSeconds, low)));
}

}  // namespace

// NodeObjects

NodeObjects::NodeObjects(engine::Node* node, engine::Node* parent, const engine::Vec2& position,
                         int zOrder)
    : _node(node), _parent(parent), _position(position), _zOrder(zOrder) {}

// True only when the node is back on its recorded parent. With no parent recorded it is still
// taken off its current one and left loose, and the caller has to place it.
bool NodeObjects::putBack() const {
    if (!_node) {
        return false;
    }
    if (_node->getParent()) {
        _node->removeFromParentAndCleanup(false);
    }
    if (!_parent) {
        return false;
    }
    // The recorded position is in the parent's own space, taken before addNode converted it, so it
    // is set without conversion.
    _node->setPosition(_position);
    _parent->addChild(_node.get(), _zOrder);
    return true;
}

// Making the overlay

TutorialSystem::TutorialSystem() = default;
TutorialSystem::~TutorialSystem() = default;

TutorialSystem* TutorialSystem::getInstance() {
    if (!tutorialSystemInstance()) {
        tutorialSystemInstance() = engine::createRef(
            new TutorialSystem(), [](TutorialSystem* overlay) { return overlay->init(); });
    }
    return tutorialSystemInstance().get();
}

void TutorialSystem::destroyInstance() {
    // This local reference keeps the overlay alive until the teardown ends, even after the holder
    // is emptied.
    engine::RefPtr<TutorialSystem> overlay = tutorialSystemInstance();
    if (!overlay) {
        return;
    }
    overlay->_stepObject.reset();
    // Both callbacks are dropped without being called, and the lifted nodes are detached rather
    // than sent home.
    overlay->_closeCallback = nullptr;
    overlay->_changeCallback = nullptr;
    overlay->detachLifted(false);
    if (overlay->getParent()) {
        overlay->removeFromParentAndCleanup(false);
    }
    // The qualified call runs the base class cleanup whatever this class overrides; the removal
    // above passed false and so did not ask for one.
    overlay->LayerExtension::cleanup();
    tutorialSystemInstance() = nullptr;
}

bool TutorialSystem::init() {
    if (!LayerExtension::initWithColor(kOverlayColour)) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    // Loaded before the bubble and the hand are built, since sprite frames are looked up by name.
    GameHelpers::addLocalizedSpriteFrames(kButtonsSheet);
    if (!_bubble.build(this, kContainerZOrder)) {
        return false;
    }
    _hand = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (!_hand) {
        return false;
    }
    _hand->setVisible(false);
    addChild(_hand, kHandZOrder);
    return true;
}

// Starting a step

bool TutorialSystem::init(TutorialSteps step, LayerExtension* screen) {
    // Checked before anything changes, so a null screen leaves the running step as it was.
    if (!screen) {
        return false;
    }
    engine::RefPtr<TutorialSystem> keep(this);
    // A close still waiting from the previous step would otherwise fire within 0.3 s and take the
    // overlay off its new screen.
    stopActionByTag(kTutorialSystemCloseActionTag);
    detachLifted(true);
    if (getParent()) {
        removeFromParentAndCleanup(false);
    }
    setPosition(0, 0);
    screen->addChild(this, kZOrder);
    scheduleUpdate();
    _hand->stopAllActions();
    _hand->setVisible(false);

    // Stored before the step object is made, because addNode, isSetHand and getHandPosition read
    // the current step back from UserSystem.
    UserSystem::getInstance()->setTutorialStep(step);
    _closeCallback = nullptr;
    _stepObject.reset();

    const TutorialStepRow* row = TutorialStepsTable::find(step);
    // Only texts-only steps are finished here. For other kinds, and for numbers without a row, the
    // overlay is placed with no step object and swallows touches; the overload with nodes builds
    // the object for the other kinds.
    if (row && row->kind == TutorialKind::TextsOnly) {
        if (*row->analyticsEvent) {
            AnalyticsWrapper::trackEvent(row->analyticsEvent);
        }
        _stepObject = TutorialBase::make(row->kind, *this);
        _stepObject->init(step, row->guide);
    }
    return true;
}

bool TutorialSystem::init(TutorialSteps step, LayerExtension* screen,
                          const std::vector<engine::Node*>& nodes) {
    if (!init(step, screen)) {
        return false;
    }
    const TutorialStepRow* row = TutorialStepsTable::find(step);
    // The call above has already started a texts-only step. Going on would send its event and
    // build its object a second time, so nodes passed for such a step are ignored.
    if (!row || row->kind == TutorialKind::TextsOnly) {
        return true;
    }
    std::vector<engine::Node*> lifted = nodes;
    if (step == TutorialStepsTable::kFirstStep) {
        // If the button cannot be made, step 1 goes on with the caller's nodes alone.
        if (engine::ui::Button* button = createHaveAccountButton()) {
            lifted.push_back(button);
        }
    }
    if (*row->analyticsEvent) {
        AnalyticsWrapper::trackEvent(row->analyticsEvent);
    }
    _stepObject = TutorialBase::make(row->kind, *this);
    _stepObject->init(step, lifted, row->keepInPlace, row->guide);
    return true;
}

engine::ui::Button* TutorialSystem::createHaveAccountButton() {
    auto* button =
        engine::ui::Button::create(kHaveAccountFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    float header = 0;
    // Without a top bar the header counts as 0 and the button sits just under the screen's top
    // edge.
    if (TopBar* bar = TopBar::getInstance()) {
        header = bar->getTopbarWoodenHeaderSize().height;
    }
    button->setName(TutorialStepsTable::kHaveAccountButtonName);
    button->setAnchorPoint(engine::Vec2(1, 1));
    // The anchor is the top right corner. With a visible area of 480 by 320 at origin 0 and a
    // header of 40, that corner lands at (475, 275).
    button->setPosition(engine::Vec2(origin.x + view.width - kHaveAccountInset,
                                     origin.y + view.height - header - kHaveAccountInset));
    if (auto* label = gdLabel::createByKey(kHaveAccountKey, kTutorialSystemHaveAccountLabelSize,
                                           LabelStyle::FirstOutlineShadow)) {
        const engine::Size size = button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label);
    }
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onAlreadyHaveAccountClick(sender, type);
        });
    return button;
}

void TutorialSystem::onAlreadyHaveAccountClick(engine::Ref*,
                                               engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        ScreenOpeners::get().migrationEnterCodePopup(this, kMigrationTitleKey);
    }
}

void TutorialSystem::setTutorialCloseCallback(CloseCallback callback) {
    _closeCallback = std::move(callback);
}

void TutorialSystem::setOnChangeCallback(std::function<void()> callback) {
    _changeCallback = std::move(callback);
}

void TutorialSystem::callOnChangeCallback() {
    // Moved out and cleared before the call, so the callback runs once and may set a new one that
    // is not wiped afterwards.
    std::function<void()> callback = std::move(_changeCallback);
    _changeCallback = nullptr;
    if (callback) {
        callback();
    }
}

TutorialSteps TutorialSystem::getTutorialStep() const {
    return UserSystem::getInstance()->tutorialStep;
}

// Bubble, guide and hand

bool TutorialSystem::timeRuns() {
    return engine::Director::getInstance()->getScheduler()->getTimeScale() > kRunningTimeScale;
}

void TutorialSystem::showMessage(const std::string& key) {
    // Must be set before openBubble, which picks the bubble's side from this key.
    _shownKey = key;
    _bubble.setText(key);
    openBubble();
}

void TutorialSystem::openBubble() {
    _bubble.open(tutorialSystemIsSetBubbleTop(_shownKey), timeRuns());
}

void TutorialSystem::closeBubble() {
    _bubble.close(timeRuns());
}

void TutorialSystem::openLogoSprite() {
    _bubble.openGuide(timeRuns());
}

void TutorialSystem::closeLogoSprite() {
    _bubble.closeGuide(timeRuns());
}

void TutorialSystem::closeBubbleAndLogoSprite() {
    // At once, whatever the time scale: a new step starts from a clean overlay.
    _bubble.snapAway();
}

void TutorialSystem::openThis() {
    openBubble();
    openLogoSprite();
}

void TutorialSystem::addNode(const std::vector<engine::Node*>& nodes, bool keepInPlace) {
    const TutorialSteps step = getTutorialStep();
    for (engine::Node* node : nodes) {
        // Holds the node while it is between its old parent and the overlay.
        engine::RefPtr<engine::Node> keep(node);
        engine::Node* parent = node->getParent();
        const engine::Vec2 position = node->getPosition();
        // Recorded before the node is moved, so position and z-order are those of its home.
        _lifted.emplace_back(node, keepInPlace ? nullptr : parent, position,
                             node->getLocalZOrder());
        if (!keepInPlace && parent) {
            // Goes through world space while the node still has its parent. With unscaled parents,
            // a node at (20, 10) in a parent at (100, 50) gets (120, 60) on an overlay at the
            // origin and stays put on screen.
            node->setPosition(convertToNodeSpace(parent->convertToWorldSpace(position)));
        }
        if (parent) {
            node->removeFromParentAndCleanup(false);
        }
        addChild(node, kLiftedZOrder);
        // A hidden node is shown too; its earlier visibility is not recorded.
        node->setVisible(true);
        if (step == TutorialStepsTable::kBackToMapStep) {
            node->runAction(pulse(kNodePulseLow, kNodePulseHigh));
        }
    }
    showHand();
}

bool TutorialSystem::isSetHand() const {
    const TutorialStepRow* row = TutorialStepsTable::find(getTutorialStep());
    return row && row->hand;
}

engine::Vec2 TutorialSystem::getHandPosition() const {
    const TutorialStepRow* row = TutorialStepsTable::find(getTutorialStep());
    if (!row || !row->hand) {
        return engine::Vec2::ZERO;
    }
    auto* director = engine::Director::getInstance();
    // Step 17 on a visible area 320 high gives (184.06, 320 * 0.5 + 48.61) = (184.06, 208.61),
    // before the visible origin is added.
    const engine::Vec2 point = row->hand->pointIn(director->getVisibleSize().height);
    return convertToNodeSpace(director->getVisibleOrigin() + point);
}

void TutorialSystem::showHand() {
    if (!isSetHand()) {
        return;
    }
    const bool turned = getTutorialStep() == TutorialStepsTable::kBackToMapStep;
    // Ends the previous pulse, so that two do not drive the scale at once.
    _hand->stopAllActions();
    _hand->setPosition(getHandPosition());
    _hand->setRotation(turned ? kTurnedHandRotation : 0);
    _hand->setScale(turned ? kTurnedHandLow : kTutorialSystemHandLow);
    _hand->setVisible(true);
    _hand->runAction(turned ? pulse(kTurnedHandLow, kTurnedHandHigh)
                            : pulse(kTutorialSystemHandLow, kTutorialSystemHandHigh));
}

// Touches and keys

bool TutorialSystem::onTouchBegan(engine::Touch*, engine::Event*) {
    // With no step object, as during the delay of closeThis, the touch is swallowed and does
    // nothing.
    if (!_stepObject) {
        return true;
    }
    // While the guide is more than 8 units from its resting height, a tap is swallowed, so a quick
    // tap cannot skip a text as the guide slides in. With time stopped the check is left out.
    if (_stepObject->hasGuide() && timeRuns() &&
        std::fabs(getGuide()->getPositionY() - TutorialBubble::kGuideShownY) >
            kGuideSettledDistance) {
        return true;
    }
    // onTouch runs first and returns true while the step goes on. On false the step ends, unless
    // it waits for a lifted node's own touch. closeThisNow destroys the step object, so it must
    // not be used after this.
    if (!_stepObject->onTouch() && !_stepObject->waitsForNode()) {
        closeThisNow();
    }
    return true;
}

void TutorialSystem::popThis() {
    // Only step 4, which lifts the back button, can be popped; in other steps the call does
    // nothing. keyBack follows the same rule.
    if (getTutorialStep() == TutorialStepsTable::kBackToMapStep) {
        LayerExtension::popThis();
    }
}

void TutorialSystem::keyBack() {
    if (getTutorialStep() == TutorialStepsTable::kBackToMapStep) {
        LayerExtension::keyBack();
    }
}

// Ending a step

void TutorialSystem::closeThisNow() {
    _stepObject.reset();
    closeBubbleAndLogoSprite();
    // Taken out first because the callback may start the next step, whose init clears
    // _closeCallback.
    CloseCallback callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    retainAndRemove(std::move(callback));
}

void TutorialSystem::closeThis() {
    // The delayed close relies on an action that needs running time, so without it the step ends
    // at once.
    if (!timeRuns()) {
        closeThisNow();
        return;
    }
    _stepObject.reset();
    closeBubble();
    closeLogoSprite();
    CloseCallback callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    stopActionByTag(kTutorialSystemCloseActionTag);
    // Captured by the action below, so the overlay lives until the delayed removal has run.
    engine::RefPtr<TutorialSystem> self(this);
    auto* close = engine::Sequence::create(
        engine::DelayTime::create(kCloseDelaySeconds),
        engine::CallFunc::create([self, callback]() mutable { self->retainAndRemove(callback); }));
    close->setTag(kTutorialSystemCloseActionTag);
    runAction(close);
}

void TutorialSystem::retainAndRemove(CloseCallback callback) {
    engine::RefPtr<TutorialSystem> keep(this);
    if (getParent()) {
        removeFromParentAndCleanup(false);
    }
    unscheduleUpdate();
    _hand->stopAllActions();
    _hand->setVisible(false);
    // Moved to a local list so that a callback starting a new step finds _lifted empty, and init
    // does not send these nodes home behind its back.
    std::vector<NodeObjects> lifted = std::move(_lifted);
    _lifted.clear();
    for (const NodeObjects& object : lifted) {
        // A node that someone has already moved elsewhere is left there.
        if (object.getNode()->getParent() == this) {
            object.getNode()->removeFromParentAndCleanup(false);
        }
    }
    if (callback) {
        // The nodes are loose by now and the list's references hold them; the callback decides
        // whether to call putBack. A node that nobody else holds is released when the list goes.
        callback(getTutorialStep(), lifted);
    }
}

void TutorialSystem::detachLifted(bool putBack) {
    // Emptied before the loop, so _lifted never lists a node that is already being sent away.
    std::vector<NodeObjects> lifted = std::move(_lifted);
    _lifted.clear();
    for (const NodeObjects& object : lifted) {
        if (putBack) {
            object.putBack();
        } else if (object.getNode()->getParent() == this) {
            object.getNode()->removeFromParentAndCleanup(false);
        }
    }
}

void TutorialSystem::describe(engine::PropertyList& properties) const {
    LayerExtension::describe(properties);
    properties.emplace_back("step", std::to_string(getTutorialStep()));
    // The key of the last message stays after a step closes, so this can name a text no longer on
    // screen.
    if (!_shownKey.empty()) {
        properties.emplace_back("text", _shownKey);
    }
    properties.emplace_back("lifted", std::to_string(_lifted.size()));
}

}  // namespace Galdora
