#pragma once

#include <string>

#include "engine/scene/draw_node.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// An icon followed by a text, laid out from left to right from the pair's origin and centred on
// it vertically: prices, amounts, rarity-and-name lines. An "off" value (an old price on sale)
// can stand smaller above the main text, struck through with a red line named "stroke".
class IconLabelPair : public engine::Node {
  public:
    static constexpr const char* kStrokeName = "stroke";

    // icon: a sprite-frame name, empty for no icon (a missing frame gives null). width <= 0
    // leaves the text unbounded; with an icon the text is bounded to width less the icon's width.
    static IconLabelPair* create(const std::string& icon, int value, int fontSize, int width);
    static IconLabelPair* create(const std::string& icon, const std::string& text, int fontSize,
                                 int width);
    // With an off value; both texts group their digits.
    static IconLabelPair* create(const std::string& icon, int value, int offValue, int fontSize,
                                 int width);
    static IconLabelPair* create(const std::string& icon, const std::string& text,
                                 const std::string& offText, int fontSize, int width);

    // New icon and main text; an off value shown before is hidden. The int forms pass a width
    // of 0.
    void updatePair(const std::string& icon, int value, int fontSize, int width);
    void updatePair(const std::string& icon, const std::string& text, int fontSize, int width);
    // As above, showing the off value (made at opacity 200 when the pair had none).
    void updatePair(const std::string& icon, int value, int offValue, int fontSize, int width);
    void updatePair(const std::string& icon, const std::string& text, const std::string& offText,
                    int fontSize, int width);

    // Removes the stroke, makes the off text opaque and ungrouped and, when text is not empty,
    // shows it. Does nothing without an off value.
    void resetOffLabel(const std::string& text);
    // Tints the icon white (enabled) or grey.
    void setPairEnable(bool enabled);
    bool isPairEnabled() const { return _enabled; }
    // The gap between icon and text; moves the text by it at once.
    void setDistance(float distance);
    float getDistance() const { return _distance; }
    void setIconScale(float scale);
    // The rendered size of the main text, and that less 2 of the off text.
    void setFontSize(float size);
    void setShadowForLabel(bool on);
    void setMainLabelColor(const engine::Color3B& color);
    // Text width + scaled icon width + distance; the taller of icon and text, plus the off text.
    engine::Size getSize() const;

    gdLabel* getMainLabel() const { return _mainLabel; }
    gdLabel* getOffLabel() const { return _offLabel; }
    engine::Sprite* getIcon() const { return _icon; }
    const std::string& getIconName() const { return _iconName; }

    // Building steps.
    bool createIcon(const std::string& name);
    bool createMainLabel(const std::string& text, int fontSize, int width);
    void createLine(const engine::Size& size);
    void resetPositions();

    const char* getTypeName() const override { return "IconLabelPair"; }

  private:
    IconLabelPair() = default;
    bool init(const std::string& icon, const std::string& text, int fontSize, int width);
    bool init(const std::string& icon, const std::string& text, const std::string& offText,
              int fontSize, int width);
    bool createOffLabel(const std::string& offText, int fontSize);
    void removeStroke();

    gdLabel* _mainLabel = nullptr;  // child
    gdLabel* _offLabel = nullptr;   // child of the main label
    engine::Sprite* _icon = nullptr;
    engine::DrawNode* _stroke = nullptr;  // child of the off label
    std::string _iconName;
    bool _enabled = true;
    float _distance = 0;
};

}  // namespace Galdora
