/*
 * Builds the shell that popups share: a content node near the middle of the view, a stretchable
 * frame on it, and on the frame a header, an underline and a close button. init works in that
 * order because the later steps place their parts from _frameSize and attach them to _frame. The
 * popup type picks a row of the header table, which decides the parts shown. Once a popup has
 * filled its content, fitContentToView can shrink and move it into the visible area.
 */
#include "game/core/ui/popup_panel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <limits>

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_options.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

const char* const kPopupSheet = "SharedPopup";
const char* const kPopupFrame = "9SliceMainCadr.png";
const char* const kAlternativeFrame = "9Slice2.png";
// The alternative frame's sheet: a popup of that frame can open where no screen loaded it yet.
const char* const kAlternativeSheet = "CommonAssets";
const char* const kLight = "SP_Light.png";
const char* const kPopupTitlePlate = "Title_Header.png";
const char* const kUnderline = "Header_UnderLine.png";

constexpr float kContentBelowCentre = 21.5f;
// What a panel shrunk to fit the view keeps clear of the visible area's top and bottom.
constexpr float kFitMargin = 2;
constexpr int kHeaderAboveZOrder = 61;
constexpr float kPopupIconInset = 34;
constexpr float kPopupIconY = 14;
constexpr float kTitlePlateY = 2;
constexpr float kPopupTitleSize = 10;
constexpr float kUnderlineGap = 12;
constexpr int kFrameDecorZOrder = 6;
// Measured on the frame at its natural size; addCloseButton scales it for a resized panel.
const engine::Vec2 kPopupClosePosition(325.39f, 198.4f);

// What one popup type shows. shown and underline are independent: the first row has no header but
// still an underline. titleKey may be null only where shown is false, as addHeader looks it up
// unchecked.
struct Header {
    bool shown;
    const char* icon;  // null: none
    const char* titleKey;
    bool above;  // drawn above the panel's content
    bool underline;
};
// By PopupType.
constexpr Header kHeaders[] = {
    {false, nullptr, nullptr, false, true},
    {true, "SP_Mail.png", "INBOX", false, true},
    {true, "SP_Friends.png", "FRIENDS", true, true},
    {true, "SP_Treasury.png", "TREASURY", false, true},
    {true, "Sp_QuestHeader.png", "QUEST", true, false},
    {true, nullptr, "CLAN_INFO", true, false},
    {true, nullptr, "WAR_LOG_UPPER", true, false},
    {true, nullptr, "JOIN_CLAN", true, true},
    {true, nullptr, "SEARCH_CLAN", true, true},
    {true, nullptr, "CREATE_CLAN", true, false},
    {true, nullptr, "EDIT_CLAN_UPPER", true, false},
    {false, nullptr, nullptr, false, false},
    {true, nullptr, "TRAINING", false, false},
    {false, nullptr, nullptr, false, false},
    {true, nullptr, "GD_CLAN_DONATED_CARDS", true, false},
};
// Used for a type outside the table: light and title plate, but no icons and no underline.
constexpr Header kOtherHeader{true, nullptr, "", false, false};

const Header& headerOf(PopupType type) {
    const auto index = static_cast<size_t>(type);
    // The table has 15 rows, so types 0 to 14 find their own and a negative or larger value falls
    // back.
    return type >= 0 && index < std::size(kHeaders) ? kHeaders[index] : kOtherHeader;
}

// The lowest and highest points, in the screen's space, of the shown nodes under node.
void verticalExtent(const engine::Node* node, const engine::Node* screen, float& low, float& high) {
    for (const engine::Node* child : node->getChildren()) {
        // A hidden node is skipped with its whole subtree, since its children are not drawn
        // either.
        if (!child->isVisible()) {
            continue;
        }
        const engine::Size size = child->getContentSize();
        // A node without area adds no points of its own, but its children are still measured
        // below.
        if (size.width > 0 && size.height > 0) {
            // All four corners are needed because under rotation or flipping any of them can be
            // the lowest or highest.
            for (const engine::Vec2& corner :
                 {engine::Vec2::ZERO, engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                  engine::Vec2(size.width, size.height)}) {
                const float y = screen->convertToNodeSpace(child->convertToWorldSpace(corner)).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        verticalExtent(child, screen, low, high);
    }
}

}  // namespace

bool PopupPanel::init(PopupType type, bool playSound, bool alternativeFrame) {
    // A zero size keeps the frame's natural size.
    return init(type, engine::Size::ZERO, playSound, alternativeFrame);
}

bool PopupPanel::init(PopupType type, const engine::Size& size, bool playSound,
                      bool alternativeFrame) {
    // Cleared first so that an init that fails early leaves no pointers from before.
    _frame = nullptr;
    _titleLabel = nullptr;
    _closeButton = nullptr;
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    setCloseOnOutsideTouch(true);
    setTouchMode(ClaimAllTouches);
    // The sheets must be loaded before the sprites below are created by frame name.
    PopupParts::loadSheets({kPopupSheet});
    if (alternativeFrame) {
        PopupParts::loadSheets({kAlternativeSheet});
    }

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* content = engine::Sprite::create();
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(
        alternativeFrame ? kAlternativeFrame : kPopupFrame);
    if (!content || !frame) {
        return false;
    }
    content->setPosition(visible.width / 2, visible.height / 2 - kContentBelowCentre);
    addChild(content);
    setContentNode(content);

    const engine::Size natural = frame->getContentSize();
    // The width decides: at 1 or less the given height is ignored too. A size of (300, 0) gives a
    // frame 300 wide at its natural height.
    const bool sized = size.width > 1;
    if (sized) {
        frame->setContentSize(
            engine::Size(size.width, size.height < 1 ? natural.height : size.height));
    }
    // Read after the resize, so the header, underline and close button follow the final size.
    _frameSize = frame->getContentSize();
    content->setContentSize(_frameSize);
    frame->setPosition(_frameSize.width / 2, _frameSize.height / 2);
    content->addChild(frame);
    _frame = frame;

    const Header& header = headerOf(type);
    if (header.shown && !addHeader(type)) {
        return false;
    }
    if (header.underline && !addUnderline()) {
        return false;
    }
    if (!addCloseButton(natural, sized)) {
        return false;
    }
    // Played last, so a panel that failed to build makes no sound.
    if (playSound) {
        SoundManager::playSound(kOpenSound);
    }
    return true;
}

bool PopupPanel::addHeader(PopupType type) {
    const Header& header = headerOf(type);
    auto* light = engine::Sprite::createWithSpriteFrameName(kLight);
    auto* plate = engine::Sprite::createWithSpriteFrameName(kPopupTitlePlate);
    if (!light || !plate) {
        return false;
    }
    const engine::Size lightSize = light->getContentSize();
    // Half the light's height above the frame puts its lower edge on the frame's top: with a frame
    // 200 high and a light 40 high, the centre is at 220.
    light->setPosition(_frameSize.width / 2, _frameSize.height + lightSize.height / 2);
    light->setName("light");
    _frame->addChild(light, header.above ? kHeaderAboveZOrder : 0);

    if (header.icon) {
        auto* left = engine::Sprite::createWithSpriteFrameName(header.icon);
        auto* right = engine::Sprite::createWithSpriteFrameName(header.icon);
        if (!left || !right) {
            return false;
        }
        // The left icon mirrors the right one, and both stand 34 points in from the light's sides.
        left->setFlippedX(true);
        left->setPosition(kPopupIconInset, kPopupIconY);
        right->setPosition(lightSize.width - kPopupIconInset, kPopupIconY);
        light->addChild(left);
        light->addChild(right);
    }

    // In the light's space, so the plate's centre is 2 points above the frame's top edge.
    plate->setPosition(lightSize.width / 2, kTitlePlateY);
    light->addChild(plate);
    _titleLabel = PopupParts::addCentredLabel(
        plate, GameOptions::getInstance()->getLocalizedString(header.titleKey), kPopupTitleSize);
    return _titleLabel != nullptr;
}

bool PopupPanel::addUnderline() {
    auto* line = engine::Sprite::createWithSpriteFrameName(kUnderline);
    if (!line) {
        return false;
    }
    // _lineYOffset is read while the panel is built, so changing it afterwards does not move the
    // line.
    line->setPosition(_frameSize.width / 2, _frameSize.height - _lineYOffset - kUnderlineGap);
    line->setName("underline");
    _frame->addChild(line, kFrameDecorZOrder);
    return true;
}

bool PopupPanel::addCloseButton(const engine::Size& naturalSize, bool sized) {
    _closeButton = PopupParts::createCloseButton(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
            closeCallback(sender, event);
        });
    if (!_closeButton) {
        return false;
    }
    engine::Vec2 position = kPopupClosePosition;
    // Each axis scales by its own ratio: at double width and natural height, x goes from 325.39 to
    // 650.78 and y stays 198.4. The checks on the natural size prevent a division by zero.
    if (sized && naturalSize.width > 0 && naturalSize.height > 0) {
        position.x *= _frameSize.width / naturalSize.width;
        position.y *= _frameSize.height / naturalSize.height;
    }
    _closeButton->setPosition(position);
    _closeButton->setName("close");
    _frame->addChild(_closeButton, kFrameDecorZOrder);
    return true;
}

void PopupPanel::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The other touch phases are ignored, so the panel closes when the finger lifts and not on the
    // press.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

// Drops the fraction and writes at least two digits per field: 3725.9 gives "01:02:05", and 100
// hours give "100:00:00".
std::string PopupPanel::timeToString(float seconds) {
    // Out of the int range (or not a number) reads as the nearest end, or 0.
    const auto toInt = [](double value) {
        // Only a NaN differs from itself. It has to be caught here, since clamp would let it
        // through and converting it to int is undefined.
        if (!(value == value)) {
            return 0;
        }
        return static_cast<int>(
            std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    };
    const int whole = toInt(seconds);
    // Taken from the seconds and not from whole, so the hours keep counting beyond INT_MAX
    // seconds, where minutes and seconds stay at 14:07.
    const int hours = toInt(seconds / 3600.0);
    // Room for the worst case: three ints of up to 11 characters, two colons and the terminator
    // make 36.
    char text[48];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", hours, (whole % 3600) / 60,
                  (whole % 3600) % 60);
    return text;
}

// Call it after the content is in place, as it measures the nodes shown at that moment.
void PopupPanel::fitContentToView() {
    engine::Node* content = getContentNode();
    if (!content) {
        return;
    }
    // Starting from the opposite extremes lets the first corner replace both. If nothing is shown,
    // low stays above high and the method returns below.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    verticalExtent(content, this, low, high);
    const auto* director = engine::Director::getInstance();
    const float bottom = convertToNodeSpace(director->getVisibleOrigin()).y + kFitMargin;
    // bottom already includes one margin, so two are taken off: with a visible height of 320 from
    // 0, the limits are 2 and 318.
    const float top = bottom + director->getVisibleSize().height - 2 * kFitMargin;
    if (low > high || (low >= bottom && high <= top)) {
        return;
    }
    // The content node scales about its centre, which stands at its position.
    const float scale = std::min(1.0f, (top - bottom) / (high - low));
    const float centre = content->getPositionY();
    // Works out where the edges will be after scaling. With limits 2 and 318, content from -50 to
    // 345 gets scale 316 / 395 = 0.8; about a centre of 138.5 the edges become -12.3 and 303.7.
    const float shrunkLow = centre + scale * (low - centre);
    const float shrunkHigh = centre + scale * (high - centre);
    // The shrunk content is no taller than the limits, so one shift is enough: in the example
    // +14.3 brings the edges to 2 and 318. Content that is short enough but misplaced keeps scale
    // 1 and only moves.
    const float shift = shrunkLow < bottom ? bottom - shrunkLow
                        : shrunkHigh > top ? top - shrunkHigh
                                           : 0;
    content->setPositionY(centre + shift);
    // The measured extent already included the current scale, so the new factor multiplies it
    // instead of replacing it.
    setContentScale(scale * content->getScale());
}

}  // namespace Galdora
