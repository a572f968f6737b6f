/*
 * Shows an icon with a text to its right and, optionally, a smaller struck-through off value above
 * that text. The nodes are nested: icon and main label belong to the pair, the off label to the
 * main label, and the stroke to the off label, so moving or hiding a parent carries its children
 * along. Creation and updates build or change the parts first and call resetPositions last, since
 * the label's place depends on the icon's width.
 */
#include "game/core/ui/icon_label_pair.h"

#include <algorithm>

namespace Galdora {

namespace {

constexpr int kOffSizeLess = 2;
constexpr float kOffAboveMain = 2;
constexpr uint8_t kUpdatedOffOpacity = 200;
constexpr float kMainLabelY = -1;
constexpr float kIconLabelPairStrokeWidth = 4;
constexpr float kStrokeStartY = 5;
const engine::Color4F kIconLabelPairStrokeColor(1, 0, 0, 0.8f);

// The off label is two font units smaller than the main one: a size of 20 gives 18.
gdLabel* makeOffLabel(const std::string& text, int fontSize) {
    return gdLabel::create(text, static_cast<float>(fontSize - kOffSizeLess), engine::Size::ZERO,
                           engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                           LabelStyle::FirstOutlineShadow);
}

}  // namespace

IconLabelPair* IconLabelPair::create(const std::string& icon, int value, int fontSize, int width) {
    return create(icon, std::to_string(value), fontSize, width);
}

IconLabelPair* IconLabelPair::create(const std::string& icon, const std::string& text, int fontSize,
                                     int width) {
    return engine::createRef(new IconLabelPair(), [&](IconLabelPair* pair) {
        return pair->init(icon, text, fontSize, width);
    });
}

// The overloads with numbers differ by argument count: three integers mean value, font size and
// width, and a fourth puts the off value in second place.
IconLabelPair* IconLabelPair::create(const std::string& icon, int value, int offValue, int fontSize,
                                     int width) {
    return create(icon, std::to_string(value), std::to_string(offValue), fontSize, width);
}

IconLabelPair* IconLabelPair::create(const std::string& icon, const std::string& text,
                                     const std::string& offText, int fontSize, int width) {
    return engine::createRef(new IconLabelPair(), [&](IconLabelPair* pair) {
        return pair->init(icon, text, offText, fontSize, width);
    });
}

bool IconLabelPair::init(const std::string& icon, const std::string& text, int fontSize,
                         int width) {
    _iconName = icon;
    // An empty name asks for a pair without an icon and is no failure; a name whose sprite cannot
    // be made is.
    if (!icon.empty() && !createIcon(icon)) {
        return false;
    }
    // Has to follow createIcon, because the label's width bound is reduced by the icon's width.
    if (!createMainLabel(text, fontSize, width)) {
        return false;
    }
    resetPositions();
    return true;
}

bool IconLabelPair::init(const std::string& icon, const std::string& text,
                         const std::string& offText, int fontSize, int width) {
    _iconName = icon;
    if ((!icon.empty() && !createIcon(icon)) || !createMainLabel(text, fontSize, width)) {
        return false;
    }
    _mainLabel->setIsPointNumber(true);
    if (!createOffLabel(offText, fontSize)) {
        return false;
    }
    _offLabel->setIsPointNumber(true);
    // The stroke is drawn to the off label's size, so that label must already hold its text.
    createLine(_offLabel->getContentSize());
    resetPositions();
    return true;
}

bool IconLabelPair::createIcon(const std::string& name) {
    auto* icon = engine::Sprite::createWithSpriteFrameName(name);
    if (!icon) {
        return false;
    }
    _icon = icon;
    addChild(icon);
    return true;
}

bool IconLabelPair::createMainLabel(const std::string& text, int fontSize, int width) {
    float bound = static_cast<float>(width);
    if (width > 0 && _icon) {
        // Width is meant for the whole pair: 100 with an icon of 30 leaves 70 for the text. With a
        // width of 20 the result is -10, which the max below turns into 0.
        bound -= _icon->getContentSize().width;
    }
    auto* label =
        gdLabel::create(text, static_cast<float>(fontSize), engine::Size(std::max(bound, 0.0f), 0),
                        engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER,
                        LabelStyle::FirstOutlineShadow);
    if (!label) {
        return false;
    }
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _mainLabel = label;
    addChild(label);
    return true;
}

// Needs an existing main label, which serves as both parent and measure; both init and updatePair
// make sure of it first.
bool IconLabelPair::createOffLabel(const std::string& offText, int fontSize) {
    auto* label = makeOffLabel(offText, fontSize);
    if (!label) {
        return false;
    }
    const engine::Size main = _mainLabel->getContentSize();
    // In the main label's own coordinates: for a main label of 60 by 20 the off label sits at (30,
    // 22), centred just above it.
    label->setPosition(main.width / 2, main.height + kOffAboveMain);
    _offLabel = label;
    _mainLabel->addChild(label);
    return true;
}

// Draws from near the lower left of the given size to its upper right corner. The line does not
// follow later text changes, so updatePair removes it and draws a new one.
void IconLabelPair::createLine(const engine::Size& size) {
    if (!_offLabel) {
        return;
    }
    auto* line = engine::DrawNode::create(kIconLabelPairStrokeWidth);
    line->drawLine(engine::Vec2(0, kStrokeStartY), engine::Vec2(size.width, size.height),
                   kIconLabelPairStrokeColor);
    line->setName(kStrokeName);
    _stroke = line;
    _offLabel->addChild(line);
}

void IconLabelPair::removeStroke() {
    if (_stroke) {
        _stroke->removeFromParent();
        // The parent gives up the node on removal, so the pointer is cleared to keep a later call
        // from using it.
        _stroke = nullptr;
    }
}

// An icon 40 wide at scale 0.5 takes up 20: its centre goes to x = 10 and the label starts at 20
// plus the distance. Without an icon the label goes to the origin and the distance is not used.
void IconLabelPair::resetPositions() {
    if (!_mainLabel) {
        return;
    }
    if (_icon) {
        const float iconWidth = _icon->getContentSize().width * _icon->getScaleX();
        _icon->setPosition(iconWidth / 2, 0);
        _mainLabel->setPosition(iconWidth + _distance, kMainLabelY);
    } else {
        _mainLabel->setPosition(0, 0);
    }
}

// --- Updates ---------------------------------------------------------------------------------

void IconLabelPair::updatePair(const std::string& icon, int value, int fontSize, int) {
    updatePair(icon, std::to_string(value), fontSize, 0);
}

void IconLabelPair::updatePair(const std::string& icon, const std::string& text, int fontSize,
                               int width) {
    if (!_enabled) {
        // A pair greyed out earlier returns to its normal colour whenever it gets new content.
        setPairEnable(true);
    }
    if (_offLabel) {
        // This form shows a single value, so an off value from before is hidden but kept for reuse
        // by the other form.
        _offLabel->setVisible(false);
        removeStroke();
    }
    // There are three cases: an empty name removes the icon, a different name swaps its frame, and
    // a name on a pair without an icon creates one. An unchanged name leaves the sprite alone.
    if (_icon && icon.empty()) {
        _icon->removeFromParent();
        _icon = nullptr;
    } else if (_icon && icon != _iconName) {
        _icon->setSpriteFrame(icon);
    } else if (!_icon && !icon.empty()) {
        createIcon(icon);
    }
    if (_mainLabel) {
        _mainLabel->setSystemFontSize(static_cast<float>(fontSize));
        _mainLabel->setString(text);
    } else {
        // The width matters only here, when the label is first made; an existing label keeps the
        // bound it has.
        createMainLabel(text, fontSize, width);
    }
    resetPositions();
    // Stored after the comparison above, which needs the previous name.
    _iconName = icon;
}

void IconLabelPair::updatePair(const std::string& icon, int value, int offValue, int fontSize,
                               int) {
    updatePair(icon, std::to_string(value), std::to_string(offValue), fontSize, 0);
}

void IconLabelPair::updatePair(const std::string& icon, const std::string& text,
                               const std::string& offText, int fontSize, int width) {
    // Icon and main text go through the simpler form first. It hides the off label and removes its
    // stroke, so both are brought back below.
    updatePair(icon, text, fontSize, width);
    if (!_mainLabel) {
        return;
    }
    if (_offLabel) {
        _offLabel->setVisible(true);
        _offLabel->setString(offText);
        _offLabel->setSystemFontSize(static_cast<float>(fontSize - kOffSizeLess));
        removeStroke();
    } else {
        if (!createOffLabel(offText, fontSize)) {
            return;
        }
        // Only an off label created by an update is made slightly transparent; one made by init
        // keeps its opacity.
        _offLabel->setOpacity(kUpdatedOffOpacity);
    }
    // Drawn after the text and font size are set, so that the stroke matches the new extent.
    createLine(_offLabel->getContentSize());
    resetPositions();
}

// --- Looks -----------------------------------------------------------------------------------

void IconLabelPair::resetOffLabel(const std::string& text) {
    if (!_offLabel) {
        return;
    }
    removeStroke();
    _offLabel->setOpacity(255);
    _offLabel->setIsPointNumber(false);
    if (!text.empty()) {
        _offLabel->setString(text);
    }
}

void IconLabelPair::setPairEnable(bool enabled) {
    _enabled = enabled;
    if (_icon) {
        // Only the icon is tinted; the labels keep their colours.
        _icon->setColor(enabled ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    }
}

void IconLabelPair::setDistance(float distance) {
    _distance = distance;
    if (_icon && _mainLabel) {
        _mainLabel->setPositionX(_mainLabel->getPositionX() + distance);
    }
}

void IconLabelPair::setIconScale(float scale) {
    if (_icon) {
        _icon->setScale(scale);
    }
    // The scaled icon width decides where the label begins, so a new scale requires a new layout.
    resetPositions();
}

void IconLabelPair::setFontSize(float size) {
    if (_mainLabel) {
        _mainLabel->setSystemFontSize(size);
    }
    if (_offLabel) {
        _offLabel->setSystemFontSize(size - kOffSizeLess);
    }
}

void IconLabelPair::setShadowForLabel(bool on) {
    // Either label may still be null, the off label whenever no off value was given.
    for (gdLabel* label : {_mainLabel, _offLabel}) {
        if (label) {
            label->setShadow(on);
        }
    }
}

void IconLabelPair::setMainLabelColor(const engine::Color3B& color) {
    if (_mainLabel) {
        _mainLabel->setTextColor(
            engine::Color4B(color.r, color.g, color.b, _mainLabel->getTextColor().a));
    }
}

// Adds the parts up rather than asking the node. A main label 60 wide, a distance of 5 and an icon
// 40 wide at scale 0.5 give a width of 85. Without a main label the size is zero, even if there is
// an icon.
engine::Size IconLabelPair::getSize() const {
    if (!_mainLabel) {
        return engine::Size::ZERO;
    }
    const engine::Size main = _mainLabel->getContentSize();
    float width = main.width + _distance;
    float height = main.height;
    if (_icon) {
        width += _icon->getContentSize().width * _icon->getScaleX();
        height = std::max(height, _icon->getContentSize().height);
    }
    // A hidden off value takes no room.
    if (_offLabel && _offLabel->isVisible()) {
        // The off value stands above the main label, so it adds to the height and not to the
        // width.
        height += _offLabel->getContentSize().height;
    }
    return engine::Size(width, height);
}

}  // namespace Galdora
