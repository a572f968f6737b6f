/*
 * Builds a small panel with one button per action and passes the tapped action's number to the
 * owner. init asks getCurrentOptions for the list, createButton stores each action as the button's
 * tag, and onButtonCallback reads that tag back, so the enum's numbers link button, label text and
 * callback. open and close animate the background alone, and the panel leaves its parent once the
 * closing animation has finished.
 */
#include "game/clans/members/member_control_panel.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

constexpr const char* kMemberControlSheet = "GDClan";
constexpr const char* kMemberControlBackgroundFrame = "GDCS_ControlPanel.png";
constexpr const char* kMemberControlArrowFrame = "GDCS_ControlPanel_Arrow.png";
constexpr const char* kActionButtonFrame = "BUTTON_N1.png";
constexpr const char* kRemoveButtonFrame = "BUTTON_N2.png";
constexpr const char* kStateKeyFormat = "GD_CLAN_MEMBER_STATE_%d";
constexpr float kMemberControlButtonScale = 0.6f;
constexpr float kMemberControlLabelSize = 11;

}  // namespace

MemberControlPanel* MemberControlPanel::create(std::function<void(int)> onAction,
                                               GDClanUserRole memberRole) {
    // The lambda captures the parameters by reference, so it has to run before create returns.
    return engine::createRef(new MemberControlPanel(), [&](MemberControlPanel* panel) {
        return panel->init(std::move(onAction), memberRole);
    });
}

// The order of each list is the order of the buttons from top to bottom, with remove last in every
// case. A pair of roles not named here ends at the final return and gets remove alone.
std::vector<GDClanMemberState> MemberControlPanel::getCurrentOptions(GDClanUserRole memberRole,
                                                                     GDClanUserRole localRole) {
    using Role = GDClanUserRole;
    using State = GDClanMemberState;
    if (localRole == Role::leader && memberRole == Role::soldier) {
        return {State::makeCoLeader, State::makeLeader, State::remove};
    }
    if (localRole == Role::leader && memberRole == Role::coLeader) {
        return {State::makeSoldier, State::makeLeader, State::remove};
    }
    if (localRole == Role::coLeader && memberRole == Role::soldier) {
        return {State::makeCoLeader, State::remove};
    }
    if (localRole == Role::coLeader && memberRole == Role::coLeader) {
        return {State::makeSoldier, State::remove};
    }
    return {State::remove};
}

bool MemberControlPanel::init(std::function<void(int)> onAction, GDClanUserRole memberRole) {
    if (!engine::ui::Layout::init()) {
        return false;
    }
    _onAction = std::move(onAction);
    GameHelpers::addLocalizedSpriteFrames(kMemberControlSheet);
    _background = engine::ui::Button::create(kMemberControlBackgroundFrame, "", "",
                                             engine::ui::TextureResType::PLIST);
    auto* arrow = engine::Sprite::createWithSpriteFrameName(kMemberControlArrowFrame);
    if (!_background || !arrow) {
        return false;
    }
    _background->setZoomScale(0);
    addChild(_background);
    const engine::Size size = _background->getContentSize();
    // Anchored at its right edge and set at x 0, the arrow sticks out to the left of the
    // background, a third of the way up.
    arrow->setAnchorPoint(engine::Vec2(1, 0.5f));
    arrow->setPosition(engine::Vec2(0, size.height / 3));
    _background->addChild(arrow);

    const auto options = getCurrentOptions(memberRole, GDClanSystem::getInstance()->getRole());
    for (size_t i = 0; i < options.size(); ++i) {
        const GDClanMemberState state = options[i];
        engine::ui::Button* button = createButton(
            state == GDClanMemberState::remove ? kRemoveButtonFrame : kActionButtonFrame, state);
        if (!button) {
            // One button that can't be created fails the whole init, so a panel isn't shown with
            // an action missing.
            return false;
        }
        button->setScale(kMemberControlButtonScale);
        // Steps down by a quarter of the height: three options stand at 0.75, 0.5 and 0.25 of it,
        // two at 0.75 and 0.5. A fourth would land on the bottom edge.
        button->setPosition(engine::Vec2(size.width / 2, 0.75f * size.height -
                                                             0.25f * size.height * i));
        _background->addChild(button);
    }
    return true;
}

engine::ui::Button* MemberControlPanel::createButton(const char* picture, GDClanMemberState state) {
    auto* button = engine::ui::Button::create(picture, "", "", engine::ui::TextureResType::PLIST);
    // The number of the action picks the text, for example GD_CLAN_MEMBER_STATE_4 for remove, so
    // renumbering the enum also changes the labels.
    gdLabel* label =
        gdLabel::createByKey(GameHelpers::formatLocalized(kStateKeyFormat, static_cast<int>(state)),
                             kMemberControlLabelSize, LabelStyle::FirstOutlineShadow);
    if (!button || !label) {
        return nullptr;
    }
    button->setTag(static_cast<int>(state));
    const engine::Size size = button->getContentSize();
    label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    button->addChild(label);
    button->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { onButtonCallback(sender, type); });
    return button;
}

void MemberControlPanel::open() {
    if (!_background) {
        return;
    }
    engine::Action* grow = engine::ScaleTo::create(kAnimationSeconds, 1);
    // The tag lets close find and stop this action.
    grow->setTag(kOpenActionTag);
    _background->runAction(grow);
}

void MemberControlPanel::close() {
    if (!_background) {
        return;
    }
    // If the opening still ran, two scale actions would set the background's scale at the same
    // time, one towards 1 and the other towards 0.
    _background->stopActionByTag(kOpenActionTag);
    // The removal is the second step of the sequence, so the panel stays in the scene until the
    // shrinking is done.
    _background->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kAnimationSeconds, 0),
        engine::CallFunc::create([this] { onCloseFinished(); })));
}

void MemberControlPanel::onCloseFinished() {
    removeFromParent();
}

void MemberControlPanel::onButtonCallback(engine::Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    // Reports on the finished tap only, not on press or move. The panel doesn't close itself here;
    // that is left to the owner.
    if (type == TouchEventType::ENDED && button && _onAction) {
        _onAction(button->getTag());
    }
}

// Moves the background inside the panel and not the panel itself, so getBackgroundBoundingBox
// follows the new place.
void MemberControlPanel::setInnerPosition(const engine::Vec2& position) {
    if (_background) {
        _background->setPosition(position);
    }
}

engine::Rect MemberControlPanel::getBackgroundBoundingBox() const {
    return _background ? _background->getBoundingBox() : engine::Rect();
}

}  // namespace Galdora
