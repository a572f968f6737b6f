#pragma once

#include "engine/media/skeleton_animation.h"
#include "engine/scene/sprite.h"

namespace Galdora {

// The war's reward between the two war rosters: a light with the normal chest looping its
// "ready" animation. Only the clan scene opens the chest, on a claim.
class GDClanWarReward : public engine::Sprite {
  public:
    static constexpr const char* kLightFrame = "GD_CLAN_FIGHT_light.png";
    static constexpr int kChestType = 3;

    // The argument is not used.
    static GDClanWarReward* create(int unused);

    engine::SkeletonAnimation* getChest() const { return _chest; }

    const char* getTypeName() const override { return "GDClanWarReward"; }

  private:
    GDClanWarReward() = default;
    bool init() override;

    engine::SkeletonAnimation* _chest = nullptr;  // child
};

}  // namespace Galdora
