#pragma once

#include <string>

#include "engine/ui/button.h"

namespace Galdora {

// A button for cells of scrolling tables: it lets the table have the touch too and counts a
// touch as a click only when the finger ended less than 20 points from where it began.
class TableButton : public engine::ui::Button {
  public:
    static constexpr float kClickDistance = 20;

    // Null when the frame is unknown.
    static TableButton* create(const std::string& spriteFrameName, TouchCallback touchCallback);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const char* getTypeName() const override { return "TableButton"; }

  private:
    TableButton() = default;
    engine::Vec2 _touchStart;
};

}  // namespace Galdora
