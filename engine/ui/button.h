#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine::ui {

// A touchable picture with normal, pressed and disabled looks and an optional title.
//
// The look: disabled when the button is disabled or dim (not bright), pressed while
// highlighted, normal otherwise; a look without its own picture shows the normal one. The
// content size is the normal picture's size, unless scale-nine mode is on and a size was set.
// The pictures and the title are the button's own drawing, kept by removeAllChildren.
class Button : public Widget {
  public:
    static Button* create();
    // Null when a named picture is unknown (empty names are allowed for pressed and disabled).
    static Button* create(const std::string& normal, const std::string& pressed = {},
                          const std::string& disabled = {},
                          TextureResType type = TextureResType::LOCAL);

    // Replace the pictures; false (nothing changed) when a named picture is unknown.
    bool loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTextureName() const { return _normal; }
    const std::string& getPressedTextureName() const { return _pressed; }
    const std::string& getDisabledTextureName() const { return _disabled; }
    Size getNormalTextureSize() const { return _normalSize; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setContentSize(const Size& size) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // The title label (made on first use).
    Label* getTitleRenderer();
    Label* getTitleLabel() { return getTitleRenderer(); }

    // The picture shown now.
    Sprite* getRenderer() const { return _renderer; }
    // "normal", "pressed" or "disabled".
    const char* getLook() const;

    std::string getDisplayText() const override { return getTitleText(); }
    const char* getTypeName() const override { return "Button"; }
    void describe(PropertyList& properties) const override;

  protected:
    Button() = default;
    bool initWithTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type);
    void onPressStateChanged() override { updateLook(); }
    void onStateChanged() override { updateLook(); }

  private:
    void updateLook();
    void layoutTitle();

    Sprite* _renderer = nullptr;  // protected child
    Label* _title = nullptr;      // protected child, made on first use
    std::string _normal;
    std::string _pressed;
    std::string _disabled;
    TextureResType _type = TextureResType::LOCAL;
    Size _normalSize;
    bool _scale9 = false;
    bool _sizeSet = false;
    Rect _capInsets;
};

}  // namespace engine::ui
