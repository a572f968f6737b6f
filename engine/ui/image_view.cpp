/*
 * Two widgets that each wrap one protected child, a sprite or a label, and keep their own size in
 * step with it. An image view takes the size of its picture, or in scale-nine mode stretches the
 * picture to the size it is given. A text widget takes its label's size again after each change of
 * string, font or text area. The child is made during init, after the base class is ready.
 */
#include "engine/ui/image_view.h"

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return create({}, TextureResType::LOCAL);
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createRef(new ImageView(), [&](ImageView* i) { return i->initWithPicture(name, type); });
}

bool ImageView::initWithPicture(const std::string& name, TextureResType type) {
    if (!Widget::init()) {
        return false;
    }
    _renderer = Sprite::create();
    addProtectedChild(_renderer, -1);
    // An empty name gives a valid view with no picture, while a name that cannot be loaded fails
    // the whole init.
    return name.empty() || loadTexture(name, type);
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    // Tried first, so that a failure returns before the name and the sizes are touched.
    if (!showPicture(_renderer, name, type)) {
        return false;
    }
    _name = name;
    _natural = _renderer->getContentSize();
    if (!_scale9) {
        // Calls the base directly, because this class's own setContentSize ignores sizes outside
        // scale-nine mode.
        Widget::setContentSize(_natural);
    }
    fitRenderer();
    return true;
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    if (!enabled) {
        Widget::setContentSize(_natural);
    }
    fitRenderer();
}

void ImageView::setContentSize(const Size& size) {
    // Outside scale-nine mode the picture decides the size, so the request is dropped. Before the
    // sprite exists the size is still accepted, and fitRenderer then has nothing to do.
    if (_renderer && !_scale9) {
        return;
    }
    Widget::setContentSize(size);
    fitRenderer();
}

void ImageView::fitRenderer() {
    if (!_renderer) {
        return;
    }
    _renderer->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    if (_scale9) {
        _renderer->setContentSize(getContentSize());
    }
}

void ImageView::describe(PropertyList& properties) const {
    Widget::describe(properties);
    if (!_name.empty()) {
        properties.emplace_back("image", _name);
    }
}

Text* Text::create() {
    return create({}, {}, 14);
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createRef(new Text(),
                     [&](Text* t) { return t->initWithText(text, fontName, fontSize); });
}

bool Text::initWithText(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) {
        return false;
    }
    // Later methods use the label with no null check, so they rely on this having run.
    _label = Label::createWithSystemFont(text, fontName, fontSize);
    addProtectedChild(_label);
    fit();
    return true;
}

// The size is copied first because the position is worked out from it: a label of 120 by 30 is put
// at (60, 15).
void Text::fit() {
    Widget::setContentSize(_label->getContentSize());
    _label->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    fit();
}

const std::string& Text::getString() const {
    return _label->getString();
}

void Text::setFontName(const std::string& name) {
    _label->setSystemFontName(name);
    fit();
}

void Text::setFontSize(float size) {
    _label->setSystemFontSize(size);
    fit();
}

float Text::getFontSize() const {
    return _label->getFontSize();
}

void Text::setTextColor(const Color4B& color) {
    _label->setTextColor(color);
}

void Text::setTextHorizontalAlignment(int alignment) {
    // The number is cast as it stands, so it must be a value that TextHAlignment defines.
    _label->setHorizontalAlignment(static_cast<TextHAlignment>(alignment));
}

void Text::setTextVerticalAlignment(int alignment) {
    _label->setVerticalAlignment(static_cast<TextVAlignment>(alignment));
}

void Text::setTextAreaSize(const Size& size) {
    // A new text area can change the label's size, hence the fit that follows.
    _label->setDimensions(size.width, size.height);
    fit();
}

void Text::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("text", getString());
}

}  // namespace engine::ui
