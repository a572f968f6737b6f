#pragma once

#include "game/core/screens/layer_extension.h"
#include "game/shop/claims/treasury_rewards.h"

namespace Galdora {

// The congratulation on a claimed clan event, clan war or tournament reward, with its gem and
// gold amounts; it marks the wallet as changed so the resources bar shows the new amounts.
class ClanEventClaimedPopup : public LayerExtension {
  public:
    static constexpr const char* kFrame = "9Slice2.png";
    static constexpr const char* kFieldFrame = "CA_RewardField.png";
    static constexpr const char* kGemFrame = "CA_Gem.png";
    static constexpr const char* kGoldFrame = "CA_Gold.png";
    static constexpr const char* kOkFrame = "BUTTON_N1.png";
    // Width of the frame that the reward fields share.
    static constexpr float kFrameWidth = 250;

    // Null when a picture is missing.
    static ClanEventClaimedPopup* create(const ClanEventReward& reward);
    static ClanEventClaimedPopup* create(const ClanWarReward& reward);
    static ClanEventClaimedPopup* create(const TourReward& reward);

    // The reward fields, gems first, in the order shown.
    const std::vector<engine::Node*>& getRewardFields() const { return _fields; }

    const char* getTypeName() const override { return "ClanEventClaimedPopup"; }

  private:
    ClanEventClaimedPopup() = default;
    bool init(int gems, int gold);
    static ClanEventClaimedPopup* createFor(int gems, int gold);

    std::vector<engine::Node*> _fields;  // children of the frame
};

}  // namespace Galdora
