#pragma once

#include <vector>

#include "engine/scene/scale9_sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/world/campaign/campaign_data.h"

namespace Galdora {

// The level popup of the campaign map: the level's mission, whether it is passed, its rewards,
// and for the level to play next the BATTLE button that starts the campaign fight.
class CampaignPopup : public LayerExtension {
  public:
    enum class LevelState : int { Current = 0, Passed = 1, Ahead = 2 };
    static constexpr int kBattleTag = 22;
    static constexpr int kNoSlotMessageTag = 1001;
    static constexpr int kCampaignGameType = 4;

    // Null when the campaign has no level with that id, the level lies beyond the current
    // district, or its record is missing.
    static CampaignPopup* create(LayerExtension* parent, int levelId);

    virtual bool init(LayerExtension* parent, int levelId);
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // One reward badge; for the chest the amount is the chest type.
    engine::Node* createRewardLayout(CampaignRewardType type, int amount) const;
    // The buttons of the no-free-slot message: both close it, the first opens the chest slots.
    // They act on the map below, since the popup has closed when they are pressed.
    static void onOpenChestSceneCallback(LayerExtension* parent);
    static void onConfirmNoChestCallback(LayerExtension* parent);

    LevelState getState() const { return _state; }
    engine::Scale9Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getBattleButton() const { return _battleButton; }
    // The reward badges, rightmost first.
    const std::vector<engine::Node*>& getRewardBadges() const { return _badges; }

    const char* getTypeName() const override { return "CampaignPopup"; }

  private:
    CampaignPopup() = default;
    using LayerExtension::init;

    LayerExtension* _parent = nullptr;  // the campaign map, below this popup
    int _levelId = 0;
    std::vector<int> _position;
    LevelState _state = LevelState::Ahead;
    engine::Scale9Sprite* _panel = nullptr;
    engine::ui::Button* _battleButton = nullptr;
    std::vector<engine::Node*> _badges;
};

}  // namespace Galdora
