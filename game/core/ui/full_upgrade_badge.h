#pragma once

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The fully-upgraded badge with its number, centred on the node's origin; drawn on the first
// updateItem.
class FullUpgradeBadge : public engine::Node {
  public:
    static constexpr const char* kBadgeFrame = "CA_Full_Upgrade.png";

    static FullUpgradeBadge* create();

    // Makes the badge on first use (nothing when its frame is missing) and shows the number.
    void updateItem(int number);
    // Shows the number once the badge exists.
    void setNumber(int number);

    engine::Sprite* getBadge() const { return _badge; }
    gdLabel* getNumberLabel() const { return _label; }

    const char* getTypeName() const override { return "FullUpgradeBadge"; }

  private:
    FullUpgradeBadge() = default;

    engine::Sprite* _badge = nullptr;  // child
    gdLabel* _label = nullptr;         // child
};

}  // namespace Galdora
