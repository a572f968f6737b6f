/*
 * Centres a holder node on the visible screen, puts a nine-slice frame with a close button into it
 * and returns the frame for the caller to fill.
 */
#include "game/social/small_popup_frame.h"

#include "engine/runtime/director.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

const char* const kSmallPopupFrameFrame = "9Slice2.png";
const engine::Vec2 kContainerShift(0, -21.5f);
const engine::Size kSmallPopupFrameFrameSize(210, 210);
constexpr int kCloseZOrder = 6;

}  // namespace

engine::Scale9Sprite* addSmallPopupFrame(LayerExtension* popup, const engine::Vec2& closePosition,
                                         engine::Node** container) {
    auto* holder = engine::Node::create();
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kSmallPopupFrameFrame);
    auto* close =
        PopupParts::createCloseButton(PopupParts::onTouchEnded([popup] { popup->popThis(); }));
    // Tested before anything is attached, so on null the popup has gained no children and
    // *container is not written.
    if (!holder || !frame || !close) {
        return nullptr;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // A visible area of 480 x 320 with its origin at (0, 0) has its middle at (240, 160); the
    // shift puts the holder at (240, 138.5).
    holder->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(visible.width / 2, visible.height / 2) + kContainerShift);
    popup->addChild(holder);
    frame->setContentSize(kSmallPopupFrameFrameSize);
    holder->addChild(frame);
    popup->setContentNode(frame);
    close->setPosition(closePosition);
    frame->addChild(close, kCloseZOrder);
    if (container) {
        *container = holder;
    }
    return frame;
}

}  // namespace Galdora
