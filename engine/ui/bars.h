/*
 * Declares four controls built around a percent or a toggle. LoadingBar and ProgressTimer
 * implement ProgressTarget, which lets one action type drive either of them, while Slider and
 * CheckBox react to touches and clicks and report through a callback. Constructors are private, so
 * objects come from the static create functions, which run the init step first. Setters called
 * from code change the state silently; the callbacks run from touch and click handling.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/actions/progress_target.h"
#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// A bar filled to a percent, always kept within 0 to 100; progress actions drive it.
class LoadingBar : public Widget, public ProgressTarget {
  public:
    enum class Direction { LEFT, RIGHT };

    // Starts at percent 0 with no picture; loadTexture can supply one later.
    static LoadingBar* create();
    // Null when the picture is unknown.
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);

    // On success the bar also takes the picture's size; on failure its stored name and size stay.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    // The entry point for progress actions. It goes through setPercent, so their values get the
    // same clamp: 130 is stored as 100.
    void setPercentage(float percentage) override { setPercent(percentage); }
    float getPercentage() const override { return _percent; }
    void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    Sprite* getRenderer() const { return _renderer; }

    const char* getTypeName() const override { return "LoadingBar"; }
    void describe(PropertyList& properties) const override;

  private:
    LoadingBar() = default;
    bool initWithPicture(const std::string& name, TextureResType type, float percent);

    // Made in initWithPicture and added there as a protected child; this pointer itself holds no
    // reference.
    Sprite* _renderer = nullptr;
    // The last picture loaded with success; while it is empty, describe leaves out the "bar"
    // property.
    std::string _name;
    Direction _direction = Direction::LEFT;
    float _percent = 0;
    bool _scale9 = false;
};

// A bar with a ball the finger drags; the percent runs from 0 to the maximum percent.
class Slider : public Widget {
  public:
    // In one accepted touch, ON_SLIDEBALL_DOWN comes first, then ON_PERCENTAGE_CHANGED for each
    // new value, and last ON_SLIDEBALL_UP or ON_SLIDEBALL_CANCEL.
    enum class EventType {
        ON_PERCENTAGE_CHANGED,
        ON_SLIDEBALL_DOWN,
        ON_SLIDEBALL_UP,
        ON_SLIDEBALL_CANCEL
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();

    // False (unchanged) when a picture is unknown.
    bool loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // An empty name passes the check, which is why the last two pictures may be left out.
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = {},
                              const std::string& disabled = {},
                              TextureResType type = TextureResType::LOCAL);
    // Does not touch the slider's size; of the three loaders, only loadBarTexture sets it.
    bool loadProgressBarTexture(const std::string& name,
                                TextureResType type = TextureResType::LOCAL);
    const std::string& getBarTextureName() const { return _bar; }
    const std::string& getBallTextureName() const { return _ball; }
    const std::string& getProgressBarTextureName() const { return _progress; }

    // Values below 1 become 1, and a percent above the new maximum is cut down to it without an
    // event.
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }
    // From code: clamped, and no event.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // Holds one callback: a second call replaces the first, and nullptr removes it.
    void addEventListener(EventCallback callback) { _callback = std::move(callback); }

    // Returns false, with no event sent, when Widget declines the touch.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    const char* getTypeName() const override { return "Slider"; }
    void describe(PropertyList& properties) const override;

  private:
    Slider() = default;
    bool init() override;
    // Sets the percent from the point's x within the slider, and emits an event only if the
    // rounded value differs from the current one.
    void followFinger(const Vec2& worldPoint);
    void emit(EventType type);

    std::string _bar;
    std::string _ball;
    std::string _progress;
    // Stays at 1 or more, and _percent stays between 0 and this value; setters and touch handling
    // both rely on it.
    int _maxPercent = 100;
    int _percent = 0;
    EventCallback _callback;
};

// A box that toggles when clicked.
class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Null when a named picture is unknown.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);

    // From code: no event.
    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    // Replaces any earlier callback. It hears clicks only, after the state has been flipped.
    void addEventListener(EventCallback callback) { _callback = std::move(callback); }

    const char* getTypeName() const override { return "CheckBox"; }
    void describe(PropertyList& properties) const override;

  private:
    CheckBox() = default;
    bool initWithPictures(const std::string& background, const std::string& cross,
                          TextureResType type);

    // The names are stored once initWithPictures has found the pictures; the cross may be empty.
    std::string _background;
    std::string _cross;
    // Written by setSelected and by the click listener that initWithPictures installs.
    bool _selected = false;
    EventCallback _callback;
};

// A picture shown in part: as a bar growing from its midpoint along the change rate, or as a
// radial sweep. Progress actions drive its percentage (kept within 0 to 100).
class ProgressTimer : public Node, public ProgressTarget {
  public:
    enum class Type { RADIAL, BAR };

    // Null when the sprite is null.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint) { _midpoint = midpoint; }
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    // Clamps to 0 to 100 and turns NaN into 0, so an action that overshoots cannot store a value
    // outside the range.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return _percentage; }
    Sprite* getSprite() const { return _sprite; }

    const char* getTypeName() const override { return "ProgressTimer"; }
    void describe(PropertyList& properties) const override;

  private:
    ProgressTimer() = default;
    // Fails for a null sprite and also for one that already has a parent, so detach a sprite
    // before handing it over.
    bool initWithSprite(Sprite* sprite);

    // Set once at creation and added as a protected child; the pointer itself holds no reference.
    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    Vec2 _midpoint = Vec2::ANCHOR_MIDDLE;
    Vec2 _barChangeRate = Vec2(1, 1);
    bool _reverse = false;
    float _percentage = 0;
};

}  // namespace engine::ui
