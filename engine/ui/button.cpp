/*
 * Shows one of three pictures according to the button's state, with an optional centred title on
 * top. Changes of picture, size, scale-nine mode or state lead to updateLook, which picks the
 * picture, fits it to the content size and ends by placing the title. The content size itself
 * comes from the normal picture, or from the caller in scale-nine mode. The renderer is made
 * during init, and the code that can run earlier checks for it; the title label is made when a
 * title setter or getTitleRenderer first needs it.
 */
#include "engine/ui/button.h"

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace engine::ui {

Button* Button::create() {
    return create({}, {}, {}, TextureResType::LOCAL);
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    return createRef(new Button(), [&](Button* b) {
        return b->initWithTextures(normal, pressed, disabled, type);
    });
}

bool Button::initWithTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType type) {
    if (!Widget::init()) {
        return false;
    }
    _renderer = Sprite::create();
    addProtectedChild(_renderer, -1);
    setTouchEnabled(true);
    // With no names at all there is nothing to load, so the button starts without pictures and can
    // get them later.
    if (normal.empty() && pressed.empty() && disabled.empty()) {
        return true;
    }
    return loadTextures(normal, pressed, disabled, type);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    // Checks every name before the first field changes, so a failed call leaves the old pictures
    // and size in place.
    for (const std::string* name : {&normal, &pressed, &disabled}) {
        if (!name->empty() && !pictureExists(*name, type)) {
            return false;
        }
    }
    _normal = normal;
    _pressed = pressed;
    _disabled = disabled;
    _type = type;
    _normalSize = Size::ZERO;
    if (!normal.empty()) {
        // Measure the normal picture: it gives the button its size.
        RefPtr<Sprite> probe = createPictureSprite(normal, type);
        if (probe) {
            _normalSize = probe->getContentSize();
        }
    }
    if (!_scale9 || !_sizeSet) {
        // Calls the Widget version directly, because the button's own setContentSize ignores sizes
        // while scale-nine mode is off. A size set by the caller in scale-nine mode is left alone.
        Widget::setContentSize(_normalSize);
    }
    updateLook();
    return true;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // Goes through loadTextures because a new normal picture also changes the measured size; the
    // pressed and disabled loaders only need to refresh the look.
    return loadTextures(name, _pressed, _disabled, type);
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (!name.empty() && !pictureExists(name, type)) {
        return false;
    }
    _pressed = name;
    updateLook();
    return true;
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (!name.empty() && !pictureExists(name, type)) {
        return false;
    }
    _disabled = name;
    updateLook();
    return true;
}

const char* Button::getLook() const {
    // Tested before the highlight, so a disabled button never reports "pressed", even when it is
    // highlighted.
    if (!isEnabled() || !isBright()) {
        return "disabled";
    }
    return isHighlighted() ? "pressed" : "normal";
}

void Button::updateLook() {
    // State hooks or a size change may arrive before initWithTextures has made the renderer.
    if (!_renderer) {
        return;
    }
    const std::string look = getLook();
    const std::string& wanted = look == "disabled"  ? _disabled
                                : look == "pressed" ? _pressed
                                                    : _normal;
    const std::string& shown = wanted.empty() ? _normal : wanted;
    if (!shown.empty()) {
        showPicture(_renderer, shown, _type);
    }
    // The pictures fill the button, whatever their own size.
    _renderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _renderer->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    // Read after showPicture, so it is the size of the picture now shown. With a 100 by 50 button
    // and an 80 by 40 pressed picture, the scale becomes 1.25 both ways and the picture fills the
    // button.
    const Size natural = _renderer->getContentSize();
    if (_scale9) {
        // Scale-nine mode resizes the renderer instead of scaling it, so a scale left by the other
        // mode must be reset first.
        _renderer->setScale(1);
        _renderer->setContentSize(getContentSize());
    } else if (natural.width > 0 && natural.height > 0) {
        _renderer->setScale(getContentSize().width / natural.width,
                            getContentSize().height / natural.height);
    }
    layoutTitle();
}

void Button::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    if (!enabled) {
        // Forgets the caller's size and returns to the measured one, so turning the mode on again
        // starts from the normal picture's size.
        _sizeSet = false;
        Widget::setContentSize(_normalSize);
    }
    updateLook();
}

void Button::setContentSize(const Size& size) {
    if (_renderer && !_scale9) {
        return;  // the picture decides the size
    }
    // Reached without a renderer only during early setup; such a size does not count as the
    // caller's choice, and loading a picture may replace it.
    _sizeSet = _renderer != nullptr;
    Widget::setContentSize(size);
    updateLook();
}

Label* Button::getTitleRenderer() {
    if (!_title) {
        _title = Label::createWithSystemFont("", "", 14);
        _title->setHorizontalAlignment(TextHAlignment::CENTER);
        _title->setVerticalAlignment(TextVAlignment::CENTER);
        addProtectedChild(_title, 1);
        // The button may have got its size long before the title exists, so the new label is
        // placed at once.
        layoutTitle();
    }
    return _title;
}

void Button::layoutTitle() {
    if (_title) {
        _title->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    }
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer()->setString(text);
}

std::string Button::getTitleText() const {
    // Reads without creating the label, so asking for the text, as describe does, adds no child to
    // the button.
    return _title ? _title->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontName) {
    getTitleRenderer()->setSystemFontName(fontName);
}

void Button::setTitleFontSize(float size) {
    getTitleRenderer()->setSystemFontSize(size);
}

float Button::getTitleFontSize() const {
    // The same 14 that getTitleRenderer gives a new label, so the answer doesn't change when the
    // label is made.
    return _title ? _title->getFontSize() : 14;
}

void Button::setTitleColor(const Color3B& color) {
    // The title is always set fully opaque, as Color3B carries no alpha.
    getTitleRenderer()->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    return _title ? _title->getTextColor().rgb() : Color3B::WHITE;
}

void Button::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("look", getLook());
    if (!_normal.empty()) {
        properties.emplace_back("normal", _normal);
    }
    if (!getTitleText().empty()) {
        properties.emplace_back("title", getTitleText());
    }
    if (_scale9) {
        properties.emplace_back("scale9", "true");
    }
}

}  // namespace engine::ui
