#pragma once

#include "engine/scene/node.h"

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
}  // namespace engine

namespace Galdora {

class Fighter;

// A per-fighter strip of the online fight: the hit-point bar over a fading damage bar in its
// container, with the fighter's weapon and consumable icons below. Each frame it follows the
// fighter's hit points: the damage bar shows the old share and fades out.
class FightUIRoosterInfo : public engine::Node {
  public:
    static constexpr const char* kHudSheet = "HUD";
    static constexpr int kSelectedOpacity = 255;
    static constexpr int kUnselectedOpacity = 80;

    // The fighter is not owned and must outlive the node. Null without a fighter or when the
    // bar pictures are missing.
    static FightUIRoosterInfo* create(Fighter* fighter, bool mirrored);

    void setSelected(bool selected);
    void update(float dt) override;

    engine::ui::LoadingBar* getHpBar() const { return _hpBar; }
    engine::ui::LoadingBar* getDamageBar() const { return _damageBar; }
    engine::Sprite* getContainer() const { return _container; }
    // The item frames of slots 3, 4 and 5 the rooster has, left to right.
    engine::Node* getItemRow() const { return _itemRow; }

    const char* getTypeName() const override { return "FightUIRoosterInfo"; }

  private:
    FightUIRoosterInfo() = default;
    bool initWithFighter(Fighter* fighter, bool mirrored);
    float percentOf(int hitPoints) const;

    Fighter* _fighter = nullptr;
    int _shownHitPoints = 0;
    // Children of this node.
    engine::Sprite* _container = nullptr;
    engine::ui::LoadingBar* _hpBar = nullptr;
    engine::ui::LoadingBar* _damageBar = nullptr;
    engine::Node* _itemRow = nullptr;
};

}  // namespace Galdora
