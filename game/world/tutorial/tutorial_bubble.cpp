/*
 * Builds the tutorial's text bubble and guide and slides them in and out of view. Positions are
 * relative to a container at the bottom centre of the visible area, so x 0 is the middle of the
 * screen and y 0 its lower edge. The text has to be set before the bubble opens at the top or
 * waits below, because both places depend on the height that the text gives it. The open flags
 * change when a slide starts, not when it ends.
 */
#include "game/world/tutorial/tutorial_bubble.h"

#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"

namespace Galdora {

namespace {

constexpr float kBubbleInset = 40;
constexpr float kLabelSize = 11;
// The bubble is this much wider than its label's lines and taller than its text.
constexpr float kLabelMargin = 32;
constexpr float kLabelTopGap = 8;
// Where the bubble stands from the screen's centre, open and closed, and its gap to the top.
constexpr float kOpenX = -74;
constexpr float kClosedX = -440;
constexpr float kTopGap = 10;
constexpr float kGuideX = 144.39f;
constexpr float kGuideHeight = 228;

}  // namespace

bool TutorialBubble::build(engine::Node* overlay, int zOrder) {
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    GameHelpers::addLocalizedSpriteFrames(kSettingsSheet);
    auto* director = engine::Director::getInstance();
    auto* container = engine::Node::create();
    _bubble = engine::Scale9Sprite::createWithSpriteFrameName(kBubbleFrame);
    _label = gdLabel::create("", kLabelSize, LabelStyle::FirstPlain);
    _guide = engine::SkeletonAnimation::createWithJsonFile(
        kGuideSkeleton, kGuideAtlas, 1.0f / director->getContentScaleFactor());
    // All parts are checked before the first addChild, so a failed build leaves the overlay as it
    // was.
    if (!overlay || !container || !_bubble || !_label || !_guide) {
        return false;
    }
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    container->setPosition(origin.x + view.width / 2, origin.y);
    overlay->addChild(container, zOrder, kContainerTag);

    const engine::Size bubbleSize = _bubble->getOriginalSize();
    // The middle band spans the full width, so a taller bubble stretches only between its top and
    // bottom 40 points. A picture 100 high leaves a band of 20; one of 80 or less has no band left
    // and keeps its default insets.
    if (bubbleSize.height > 2 * kBubbleInset) {
        _bubble->setCapInsets(
            engine::Rect(0, kBubbleInset, bubbleSize.width, bubbleSize.height - 2 * kBubbleInset));
    }
    _bubble->setName(kBubbleName);
    _bubble->setAnchorPoint(engine::Vec2(0.5f, 0));
    _bubble->setPosition(kClosedX, 0);
    container->addChild(_bubble);
    _label->setDimensions(bubbleSize.width - kLabelMargin, 0);
    _label->setTextColor(engine::Color4B::BLACK);
    _label->setAnchorPoint(engine::Vec2(0.5f, 1));
    _bubble->addChild(_label);

    _guide->setName(kGuideName);
    _guide->setContentSize(engine::Size(0, kGuideHeight));
    _guide->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _guide->setPosition(kGuideX, kGuideHiddenY);
    _guide->setAnimation(0, kGuideAnimation, true);
    container->addChild(_guide);
    return true;
}

// Stops the slide in progress first, or two moves would pull the node to different places. This
// ends every other action on the node too.
void TutorialBubble::moveTo(engine::Node* node, const engine::Vec2& position, bool animated) {
    node->stopAllActions();
    if (animated) {
        node->runAction(engine::MoveTo::create(kSlideSeconds, position));
    } else {
        node->setPosition(position);
    }
}

void TutorialBubble::setText(const std::string& key) {
    if (key.empty()) {
        _label->setString("");
    } else {
        _label->setStringByKey(key);
    }
    // The label hangs from its top edge, 8 below the bubble's. A text 60 high gives a bubble of 92
    // with the label's top at 84, which leaves 24 under the text.
    const engine::Size size(_bubble->getOriginalSize().width,
                            _label->getContentSize().height + kLabelMargin);
    _bubble->setContentSize(size);
    _label->setPosition(size.width / 2, size.height - kLabelTopGap);
}

void TutorialBubble::open(bool top, bool animated) {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    // The bubble is anchored at its bottom edge. With a visible height of 320 and a bubble of 92,
    // the top place is 320 - 92 - 10 = 218.
    const float y = top ? height - _bubble->getContentSize().height - kTopGap : 0;
    _open = true;
    moveTo(_bubble, engine::Vec2(kOpenX, y), animated);
}

void TutorialBubble::close(bool animated) {
    _open = false;
    moveTo(_bubble, engine::Vec2(kClosedX, _bubble->getPositionY()), animated);
}

// The bubble's upper edge ends level with the bottom of the screen, and a later open at the bottom
// slides it straight up.
void TutorialBubble::waitBelow() {
    _open = false;
    moveTo(_bubble, engine::Vec2(kOpenX, -_bubble->getContentSize().height), false);
}

void TutorialBubble::openGuide(bool animated) {
    _guideOpen = true;
    moveTo(_guide, engine::Vec2(kGuideX, kGuideShownY), animated);
}

void TutorialBubble::closeGuide(bool animated) {
    _guideOpen = false;
    moveTo(_guide, engine::Vec2(kGuideX, kGuideHiddenY), animated);
}

void TutorialBubble::snapAway() {
    close(false);
    closeGuide(false);
}

}  // namespace Galdora
