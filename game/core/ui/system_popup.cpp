/*
 * Assembles the fixed layout of the service popups from sprite frames and localized texts. The
 * sheets load first, then a container in the middle of the screen takes the frame, and the frame
 * takes the plate, body, main button and close button. Everything inside the frame is therefore
 * placed in frame coordinates, from (0, 0) to (260, 110).
 */
#include "game/core/ui/system_popup.h"

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

const char* const kSystemFrame = "9Slice2.png";
const char* const kTitlePlate = "Title_Header.png";
const char* const kSystemButtonFrame = "BUTTON_N1.png";

constexpr float kTitleBelowTop = 2;
constexpr float kSystemTitleSize = 12;
constexpr float kSystemBodySize = 10;
constexpr float kBodyMargin = 40;  // the body is the frame's width less this
constexpr float kBodyY = 60;
constexpr float kSystemButtonScale = 0.8f;
constexpr float kSystemButtonY = 27;
// Near the upper right corner: 11.65 in from the right edge and 10.52 below the top of the 260 x
// 110 frame.
const engine::Vec2 kSystemClosePosition(248.35f, 99.48f);
constexpr int kSystemCloseZOrder = 6;

}  // namespace

// A derived popup calls this from its own init and passes the false on. By then some nodes may
// already be attached, so a popup that got false is not to be shown.
bool SystemPopup::initSystemPopup(const Texts& texts, std::function<void()> onButton,
                                  std::initializer_list<const char*> extraSheets) {
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    // The pictures below are looked up by frame name, so their sheets have to be loaded before the
    // first of them is created.
    PopupParts::loadSheets({"CommonAssets", "SharedPopup", "Buttons"});
    PopupParts::loadSheets(extraSheets);

    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Size frameSize(kFrameWidth, kFrameHeight);
    auto* container = engine::Node::create();
    container->setContentSize(frameSize);
    container->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The visible area need not start at (0, 0), so its origin is added to half its size.
    container->setPosition(director->getVisibleOrigin() +
                           engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(container);
    setContentNode(container);

    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kSystemFrame);
    auto* plate = engine::Sprite::createWithSpriteFrameName(kTitlePlate);
    auto* button =
        engine::ui::Button::create(kSystemButtonFrame, {}, {}, engine::ui::TextureResType::PLIST);
    auto* close = PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }));
    // The four pictures are tested together before the first is used, since the lines below
    // dereference them unchecked.
    if (!frame || !plate || !button || !close) {
        return false;
    }
    frame->setContentSize(frameSize);
    frame->setPosition(kFrameWidth / 2, kFrameHeight / 2);
    frame->setName("frame");
    container->addChild(frame);

    // 110 - 2 = 108, so the plate sits across the frame's top edge.
    plate->setPosition(kFrameWidth / 2, kFrameHeight - kTitleBelowTop);
    frame->addChild(plate);
    auto* title = PopupParts::addCentredLabel(
        plate, GameOptions::getInstance()->getLocalizedString(texts.titleKey), kSystemTitleSize);

    // The text gets 260 - 40 = 220 points of width; the height of 0 sets no fixed height.
    auto* body = gdLabel::createByKey(
        texts.bodyKey, kSystemBodySize, engine::Size(kFrameWidth - kBodyMargin, 0),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
        LabelStyle::FirstOutlineShadow);
    if (!title || !body) {
        return false;
    }
    title->setName("title");
    body->setName("body");
    body->setPosition(kFrameWidth / 2, kBodyY);
    frame->addChild(body);

    button->setScale(kSystemButtonScale);
    button->setPosition(engine::Vec2(kFrameWidth / 2, kSystemButtonY));
    button->setName("button");
    button->addTouchEventListener(PopupParts::onTouchEnded(std::move(onButton)));
    // The title is a child of the button and shrinks with its 0.8 scale.
    if (!PopupParts::addCentredLabel(
            button, GameOptions::getInstance()->getLocalizedString(texts.buttonKey))) {
        return false;
    }
    frame->addChild(button);

    close->setPosition(kSystemClosePosition);
    close->setName("close");
    // The higher order keeps the close button above the plate, body and main button, which are
    // added with the default order.
    frame->addChild(close, kSystemCloseZOrder);
    return true;
}

}  // namespace Galdora
