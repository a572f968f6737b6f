#pragma once

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The player's badge in the resources bar: a ring with the player's level, the player's name
// and an experience bar with "experience / needed". The node's anchor is its left middle.
class RoosterInfoOverlay : public engine::Node {
  public:
    static constexpr const char* kSheet = "TopBar";
    static constexpr const char* kBackgroundFrame = "HUD_Profile_Ind_BG.png";
    static constexpr const char* kRingFrame = "HUD_Profile_Ind_Ring.png";
    static constexpr const char* kRingEffectFrame = "HUD_Profile_Ind_FX.png";
    static constexpr const char* kBarFillFrame = "HUD_Profile_bar_fill.png";
    static constexpr const char* kBarBorderFrame = "HUD_Profile_bar_Cadr.png";
    static constexpr const char* kLevelKey = "HUD_LEVEL";

    static RoosterInfoOverlay* create();

    // Shows the session's name, level and experience. At the highest level (server
    // configuration 34) the bar is full and shows no numbers.
    void updateUI();
    // Fades the bar, its frame and the experience text in or out.
    void setXpBarVisible(bool visible);
    bool isXpBarVisible() const { return _xpBarVisible; }
    // The level pops: up to 1.6 and back.
    void showLevelUpAnimation();

    gdLabel* getLevelLabel() const { return _levelLabel; }
    gdLabel* getNameLabel() const { return _nameLabel; }
    gdLabel* getXpLabel() const { return _xpLabel; }
    engine::ui::LoadingBar* getXpBar() const { return _xpBar; }
    // Zero when the background picture is missing.
    engine::Size getRoosterLogoBackSize() const;

    const char* getTypeName() const override { return "RoosterInfoOverlay"; }

  private:
    RoosterInfoOverlay() = default;
    bool init() override;
    bool initBadge();
    bool initBar();

    // Children (or children of children); missing pictures stay null.
    engine::Sprite* _background = nullptr;
    engine::Sprite* _ring = nullptr;
    engine::Sprite* _ringEffect = nullptr;
    engine::ui::LoadingBar* _xpBar = nullptr;
    engine::Sprite* _xpBarFrame = nullptr;
    gdLabel* _levelLabel = nullptr;
    gdLabel* _nameLabel = nullptr;
    gdLabel* _xpLabel = nullptr;
    bool _xpBarVisible = true;
};

}  // namespace Galdora
