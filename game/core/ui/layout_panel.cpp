/*
 * Slides one layout between a resting place at a screen edge and one beyond that edge, and reports
 * each arrival to the owner. The animated calls go through move(), which checks the status, runs a
 * bounce sequence on the layout and lets arrive() record the new status and call back. The "now"
 * calls skip the sequence but still go through arrive(). Movements and the owner's own actions
 * share the layout as target, so stopping the layout's actions ends both kinds.
 */
#include "game/core/ui/layout_panel.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"

namespace Galdora {

using engine::Size;
using engine::Vec2;

LayoutPanel* LayoutPanel::create(int tag, const Size& size, const Vec2& position, Callback onOpen,
                                 Callback onClose, int closeType, float duration, bool startOpen,
                                 float closeOffset) {
    return engine::createRef(new LayoutPanel(), [&](LayoutPanel* p) {
        return p->init(tag, size, position, std::move(onOpen), std::move(onClose), closeType,
                       duration, startOpen, closeOffset);
    });
}

// The close type and close offset must be stored before the resting position is computed, since
// edgePosition() reads both. Of the given position only the coordinate along the edge survives: a
// left or right panel keeps its y, a top or bottom one its x. The starting state is set without
// calling onOpen or onClose.
bool LayoutPanel::init(int tag, const Size& size, const Vec2& position, Callback onOpen,
                       Callback onClose, int closeType, float duration, bool startOpen,
                       float closeOffset) {
    _closeOffset = closeOffset;
    _childCounter = 0;
    _layout = engine::ui::Layout::create();
    if (!_layout) {
        return false;
    }
    _layout->setContentSize(size);
    _layout->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _layout->setPosition(position);
    addChild(_layout);
    setTag(tag);
    _closeType = closeType;
    _onOpen = std::move(onOpen);
    _onClose = std::move(onClose);
    _duration = duration;
    if (startOpen) {
        _layout->setPosition(getOpenPosition());
        _status = POPUP_STATUS_OPEN;
    } else {
        _layout->setPosition(getClosePosition());
        _status = POPUP_STATUS_CLOSED;
    }
    return true;
}

Vec2 LayoutPanel::edgePosition(bool open) const {
    if (!_layout) {
        return Vec2::ZERO;
    }
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    const Size size = _layout->getContentSize();
    // Open: flush with the edge; closed: just beyond it, by the close offset.
    const float halfW = size.width / 2;
    const float halfH = size.height / 2;
    const float beyond = open ? 0 : _closeOffset;
    // Starting from the present position leaves the other coordinate as it is, so a panel moved
    // along its edge stays there when it opens or closes.
    Vec2 p = _layout->getPosition();
    // The layout is anchored at its middle, hence the half sizes. With a screen 480 wide, a layout
    // 200 wide and a close offset of 10, a left panel rests at x 100 open and -110 closed, a right
    // one at 380 and 590.
    switch (_closeType) {
        case POPUP_CLOSE_LEFT:
            p.x = open ? halfW : -halfW - beyond;
            break;
        case POPUP_CLOSE_RIGHT:
            p.x = open ? visible.width - halfW : visible.width + halfW + beyond;
            break;
        case POPUP_CLOSE_TOP:
            p.y = open ? visible.height - halfH : visible.height + halfH + beyond;
            break;
        default:
            p.y = open ? halfH : -halfH - beyond;
            break;
    }
    return p;
}

void LayoutPanel::arrive(bool opened) {
    // The status changes before the callback runs, so the callback sees the panel at rest and can
    // start the opposite movement.
    _status = opened ? POPUP_STATUS_OPEN : POPUP_STATUS_CLOSED;
    const Callback& callback = opened ? _onOpen : _onClose;
    if (callback) {
        // The callback may remove the panel or drop the stored function; the reference and the
        // copy keep both alive until the call returns.
        engine::RefPtr<LayoutPanel> self(this);
        auto call = callback;
        call(getTag());
    }
}

void LayoutPanel::runNow(engine::FiniteTimeAction* action, engine::Node* target) {
    // An instant action (the usual call-back) takes effect here; a timed one starts running.
    if (auto* instant = dynamic_cast<engine::ActionInstant*>(action)) {
        // Holds the action through its three calls, as its own call-back may release other
        // references to it.
        engine::RefPtr<engine::ActionInstant> keep(instant);
        instant->startWithTarget(target);
        instant->step(0);
        instant->stop();
    } else {
        target->runAction(action);
    }
}

bool LayoutPanel::move(bool opening, bool force, engine::FiniteTimeAction* after) {
    // A movement starts from the opposite resting state, or from a running movement when forced.
    // Opening a panel that is already open is refused even with force, and the extra action then
    // runs at once.
    const int resting = opening ? POPUP_STATUS_CLOSED : POPUP_STATUS_OPEN;
    if (!_layout || !(_status == resting || (_status == POPUP_STATUS_MOVING && force))) {
        if (after && _layout) {
            runNow(after, _layout);
        }
        return false;
    }
    // The steps run in order: slide, then arrive() with the owner's callback, then the extra
    // action. They form one sequence, so stopping the layout's actions midway also drops the steps
    // not yet reached.
    std::vector<engine::FiniteTimeAction*> steps{
        engine::EaseBounceOut::create(
            engine::MoveTo::create(_duration, opening ? getOpenPosition() : getClosePosition())),
        engine::CallFunc::create([this, opening] { arrive(opening); })};
    if (after) {
        steps.push_back(after);
    }
    _layout->runAction(engine::Sequence::create(steps));
    _status = POPUP_STATUS_MOVING;
    return true;
}

void LayoutPanel::openThis(bool force) {
    move(true, force, nullptr);
}

void LayoutPanel::closeThis(bool force) {
    move(false, force, nullptr);
}

void LayoutPanel::openThisCallFunc(bool force, engine::FiniteTimeAction* action) {
    move(true, force, action);
}

void LayoutPanel::closeThisCallFunc(bool force, engine::FiniteTimeAction* action) {
    move(false, force, action);
}

void LayoutPanel::openThisNow() {
    // A panel in the middle of a movement is not refused here: it jumps to the open place and the
    // open callback runs.
    if (!_layout || _status == POPUP_STATUS_OPEN) {
        return;
    }
    _layout->setPosition(getOpenPosition());
    arrive(true);
    _layout->stopAllActions();
}

void LayoutPanel::closeThisNow() {
    if (!_layout || _status == POPUP_STATUS_CLOSED) {
        return;
    }
    _layout->setPosition(getClosePosition());
    arrive(false);
    _layout->stopAllActions();
}

Vec2 LayoutPanel::getLayoutPosition() const {
    return _layout ? _layout->getPosition() : Vec2::ZERO;
}

Size LayoutPanel::getLayoutContentSize() const {
    return _layout ? _layout->getContentSize() : Size::ZERO;
}

void LayoutPanel::setLayoutPosition(const Vec2& position) {
    if (_layout) {
        _layout->setPosition(position);
        _layout->stopAllActions();
    }
}

void LayoutPanel::addChildToLayout(engine::Node* node) {
    if (_layout && node) {
        // The growing counter is the z-order, so a later child is drawn above the earlier ones.
        _layout->addChild(node, _childCounter++);
    }
}

engine::Node* LayoutPanel::getLayoutChildByTag(int tag) const {
    return _layout ? _layout->getChildByTag(tag) : nullptr;
}

void LayoutPanel::runActionToLayout(engine::Action* action) {
    if (_layout) {
        // The action runs beside a slide; openThisNow(), closeThisNow() and setLayoutPosition()
        // stop it too.
        _layout->runAction(action);
    }
}

void LayoutPanel::setLayoutBackgroundColor(const engine::Color3B& color) {
    if (_layout) {
        _layout->setBackGroundColor(color);
        _layout->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    }
}

void LayoutPanel::describe(engine::PropertyList& properties) const {
    static constexpr const char* kStatus[] = {"closed", "open", "moving"};
    // setPopupStatus() accepts any int, so the range is checked before the table is indexed.
    properties.emplace_back("status", _status >= 0 && _status <= 2 ? kStatus[_status] : "?");
}

}  // namespace Galdora
