#pragma once

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A widget container: a size, an optional background colour, optional clipping of its
// children, and an optional linear arrangement of its widget children.
class Layout : public Widget {
  public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };

    static Layout* create();

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _color = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) {
        _gradientStart = start;
        _gradientEnd = end;
    }
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _gradientStart; }
    const Color3B& getBackGroundEndColor() const { return _gradientEnd; }
    void setBackGroundColorOpacity(uint8_t opacity) { _colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    // A sprite-frame name drawn under the children (kept as a name; the renderer draws it).
    void setBackGroundImage(const std::string& frameName) { _backGroundImage = frameName; }
    const std::string& getBackGroundImage() const { return _backGroundImage; }

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const override { return _clipping; }

    // VERTICAL and HORIZONTAL place the widget children one after the other (top-down or
    // left-right) with their linear layout parameters when the layout is done.
    void setLayoutType(Type type) { _type = type; }
    Type getLayoutType() const { return _type; }
    // Lays out at the next frame (once, however often it is asked).
    void requestDoLayout();
    // Lays out now.
    virtual void doLayout();

    const char* getTypeName() const override { return "Layout"; }
    void describe(PropertyList& properties) const override;

  protected:
    Layout() = default;
    bool init() override;

  private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _gradientStart = Color3B::WHITE;
    Color3B _gradientEnd = Color3B::WHITE;
    uint8_t _colorOpacity = 255;
    std::string _backGroundImage;
    bool _clipping = false;
    Type _type = Type::ABSOLUTE;
};

}  // namespace engine::ui
