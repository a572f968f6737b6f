#pragma once

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace Galdora {

// The framed background of the clan screen's main area, shared by the faction map and the clan
// lists: everything they draw is a child of the background.
class GDClanMapBase : public engine::Node {
  public:
    static constexpr const char* kSheet = "GDClanMap";
    static constexpr const char* kBackgroundFrame = "RCM_background.png";

    engine::Sprite* getBackground() const { return _background; }

    const char* getTypeName() const override { return "GDClanMapBase"; }

  protected:
    GDClanMapBase() = default;
    // Loads the sheet and adds the background; false without it.
    bool init() override;

    engine::Sprite* _background = nullptr;  // child
};

}  // namespace Galdora
