#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The small popup that shows what a claim has just given: gems, gold and experience, in rows of
// two. Any touch closes it.
class ClaimPanel : public LayerExtension {
  public:
    enum RewardType : int { Gem = 0, Gold = 1, Experience = 2 };

    static ClaimPanel* create(int gem, int gold, int xp);

    // The reward's icon frame; empty for an unknown type.
    static std::string getRewardLogoName(int type);
    static float getScale(int type);

    engine::Node* getBack() const { return _back; }
    // The shown amounts' plates, in the order gem, gold, experience.
    const std::vector<engine::Node*>& getEntries() const { return _entries; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* getTypeName() const override { return "ClaimPanel"; }

  private:
    ClaimPanel() = default;
    using LayerExtension::init;
    bool init(int gem, int gold, int xp);

    std::array<int, 3> _rewards{};
    engine::Node* _back = nullptr;
    std::vector<engine::Node*> _entries;
};

}  // namespace Galdora
