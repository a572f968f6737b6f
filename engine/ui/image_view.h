#pragma once

#include <string>

#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine::ui {

// A picture widget. Its size is the picture's, unless scale-nine mode is on and a size is set.
class ImageView : public Widget {
  public:
    static ImageView* create();
    // Null when the picture is unknown.
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // False (unchanged) when the picture is unknown.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return _name; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    void setContentSize(const Size& size) override;
    Sprite* getRenderer() const { return _renderer; }

    const char* getTypeName() const override { return "ImageView"; }
    void describe(PropertyList& properties) const override;

  private:
    ImageView() = default;
    bool initWithPicture(const std::string& name, TextureResType type);
    void fitRenderer();

    Sprite* _renderer = nullptr;
    std::string _name;
    Size _natural;
    bool _scale9 = false;
    Rect _capInsets;
};

// A plain text widget around a label; its size is the text's.
class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& name);
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);
    // 0 for unbounded.
    void setTextAreaSize(const Size& size);
    Label* getLabel() const { return _label; }

    std::string getDisplayText() const override { return getString(); }
    const char* getTypeName() const override { return "Text"; }
    void describe(PropertyList& properties) const override;

  private:
    Text() = default;
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize);
    void fit();

    Label* _label = nullptr;
};

}  // namespace engine::ui
