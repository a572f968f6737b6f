/*
 * Implements four controls that keep a bounded value or an on/off state and take their size from a
 * picture. The creation functions pass a new object to an init method, which builds the children
 * and checks the pictures. Slider and CheckBox then change their state from touches and clicks and
 * tell a callback, while LoadingBar and ProgressTimer just store a clamped percent that code or a
 * progress action sets. The describe methods expose this state as text properties.
 */
#include "engine/ui/bars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/describe_format.h"
#include "engine/scene/sprite.h"

namespace engine::ui {

namespace {
float clampPercent(float p) {
    // NaN needs its own test because std::clamp would return it unchanged: its comparisons with
    // NaN are both false.
    return std::isnan(p) ? 0 : std::clamp(p, 0.0f, 100.0f);
}
}  // namespace

// ---- LoadingBar -----------------------------------------------------------------------------

LoadingBar* LoadingBar::create() {
    return create({}, TextureResType::LOCAL, 0);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    return createRef(new LoadingBar(),
                     [&](LoadingBar* b) { return b->initWithPicture(name, type, percent); });
}

bool LoadingBar::initWithPicture(const std::string& name, TextureResType type, float percent) {
    if (!Widget::init()) {
        return false;
    }
    // The renderer must exist before loadTexture, which shows the picture in it and reads the size
    // back from it.
    _renderer = Sprite::create();
    addProtectedChild(_renderer, -1);
    setPercent(percent);
    // An empty name is a valid start without a picture; an unknown one makes the whole init fail.
    return name.empty() || loadTexture(name, type);
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (!showPicture(_renderer, name, type)) {
        return false;
    }
    _name = name;
    // The size is copied from the renderer after the new picture is shown, and the centring below
    // depends on it: a 200 by 20 picture puts the renderer at (100, 10).
    setContentSize(_renderer->getContentSize());
    _renderer->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    return true;
}

void LoadingBar::setPercent(float percent) {
    _percent = clampPercent(percent);
}

void LoadingBar::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("percent", formatNumber(_percent));
    if (_direction == Direction::RIGHT) {
        properties.emplace_back("direction", "right");
    }
    if (!_name.empty()) {
        properties.emplace_back("bar", _name);
    }
}

// ---- Slider ---------------------------------------------------------------------------------

Slider* Slider::create() {
    return createRef(new Slider(), [](Slider* s) { return s->init(); });
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Slider::loadBarTexture(const std::string& name, TextureResType type) {
    // The sprite serves only to check that the picture exists and to measure it; it is released on
    // return, and just the name and size are kept.
    RefPtr<Sprite> probe = createPictureSprite(name, type);
    if (!probe) {
        return false;
    }
    _bar = name;
    setContentSize(probe->getContentSize());
    return true;
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    // All names are checked before any field is written, so one unknown picture leaves the slider
    // as it was. Empty names skip the check.
    for (const std::string* name : {&normal, &pressed, &disabled}) {
        if (!name->empty() && !pictureExists(*name, type)) {
            return false;
        }
    }
    _ball = normal;
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    if (!pictureExists(name, type)) {
        return false;
    }
    _progress = name;
    return true;
}

void Slider::setMaxPercent(int maxPercent) {
    // A maximum of at least 1 keeps the range given to std::clamp in setPercent valid.
    _maxPercent = std::max(1, maxPercent);
    // Lowering the maximum pulls the percent down with it, without an event: 80 of 100 becomes 50
    // of 50.
    _percent = std::min(_percent, _maxPercent);
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
}

void Slider::emit(EventType type) {
    if (_callback) {
        // The callback may drop the last outside reference to the slider or install another
        // callback. The extra reference and the copied function keep both alive until the call
        // returns.
        RefPtr<Slider> self(this);
        auto callback = _callback;
        callback(this, type);
    }
}

void Slider::followFinger(const Vec2& worldPoint) {
    const float width = getContentSize().width;
    // Without a width there is no scale to read, and the division below would be by zero.
    if (width <= 0) {
        return;
    }
    const float x = std::clamp(convertToNodeSpace(worldPoint).x, 0.0f, width);
    // Rounds to the nearest whole step: at x 53 on a bar 200 wide with a maximum of 10, 2.65 gives
    // 3. Clamping x first keeps the result within 0 to the maximum when the finger leaves the bar.
    const int percent = static_cast<int>(std::lround(x / width * static_cast<float>(_maxPercent)));
    // Moves within one step are silent, so the callback hears about changed values only.
    if (percent != _percent) {
        _percent = percent;
        emit(EventType::ON_PERCENTAGE_CHANGED);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    // Sent before the first followFinger, so a listener sees the ball go down before any percent
    // change of the same touch.
    emit(EventType::ON_SLIDEBALL_DOWN);
    followFinger(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    followFinger(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    // The release point is not read for a new percent; the value stays as the last began or moved
    // event left it.
    Widget::onTouchEnded(touch, event);
    emit(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    emit(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("percent",
                            std::to_string(_percent) + "/" + std::to_string(_maxPercent));
}

// ---- CheckBox -------------------------------------------------------------------------------

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           TextureResType type) {
    return createRef(new CheckBox(),
                     [&](CheckBox* c) { return c->initWithPictures(background, cross, type); });
}

bool CheckBox::initWithPictures(const std::string& background, const std::string& cross,
                                TextureResType type) {
    if (!Widget::init()) {
        return false;
    }
    RefPtr<Sprite> probe = createPictureSprite(background, type);
    // Both pictures are checked before any field is set; an empty cross is allowed, while the
    // background must load because it gives the box its size.
    if (!probe || (!cross.empty() && !pictureExists(cross, type))) {
        return false;
    }
    _background = background;
    _cross = cross;
    setContentSize(probe->getContentSize());
    setTouchEnabled(true);
    addClickEventListener([this](Ref*) {
        // Flipped before the callback runs, so isSelected() inside it already returns the new
        // state.
        _selected = !_selected;
        if (_callback) {
            // Runs a copy, so the callback may replace itself through addEventListener while it is
            // running.
            auto callback = _callback;
            callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
        }
    });
    return true;
}

void CheckBox::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("selected", _selected ? "true" : "false");
}

// ---- ProgressTimer --------------------------------------------------------------------------

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createRef(new ProgressTimer(),
                     [&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    // A sprite that already has a parent is refused as well, since it is about to become this
    // node's child.
    if (!sprite || sprite->getParent()) {
        return false;
    }
    _sprite = sprite;
    addProtectedChild(sprite);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Taken once, at creation; a later change of the sprite's size does not reach the timer.
    setContentSize(sprite->getContentSize());
    sprite->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = clampPercent(percentage);
}

void ProgressTimer::describe(PropertyList& properties) const {
    // Lists only the timer's own values; Node's describe is not called, unlike Widget's in the
    // classes above.
    properties.emplace_back("type", _type == Type::BAR ? "bar" : "radial");
    properties.emplace_back("percent", formatNumber(_percentage));
}

}  // namespace engine::ui
