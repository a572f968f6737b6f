#pragma once

#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The drawn banner of an older clan: the flag picture of the clan's icon number, a level banner
// with the clan level over it, and an experience bar shown on demand.
class ClanFlag : public engine::Sprite {
  public:
    static constexpr const char* kSheet = "Clan";
    // Flag frames are "cf (<icon>).png".
    static constexpr const char* kLevelBannerFrame = "CLAN_LevelBanner.png";
    static constexpr const char* kXpBadgeFrame = "CLAN_XpBadge.png";
    static constexpr const char* kXpBarBackgroundFrame = "CLAN_XpProgressBarBG.png";
    static constexpr const char* kXpBarFrame = "CLAN_XpProgressBar.png";
    // The level a clan without one is presented with: the banner shows no number.
    static constexpr int kNoLevel = -1;

    // Loads the "Clan" sheet; null without the level banner's frame.
    static ClanFlag* create();

    // Shows the clan's flag frame, its level on the banner, and scales the flag to width
    // points, which replaces any scale set before. An icon without a frame changes nothing.
    void updatePresentation(int icon, int level, int width);
    // Shows the experience bar (made on first use) filled from the level's start to its end;
    // full when the two are equal.
    void showXpBar(int experience, int levelStart, int levelEnd);

    engine::Sprite* getLevelBanner() const { return _levelBanner; }
    gdLabel* getLevelLabel() const { return _levelLabel; }
    engine::ui::LoadingBar* getXpBar() const { return _xpBar; }

    const char* getTypeName() const override { return "ClanFlag"; }

  private:
    ClanFlag() = default;
    bool init() override;

    engine::Sprite* _levelBanner = nullptr;    // child
    gdLabel* _levelLabel = nullptr;            // child of the banner
    engine::Sprite* _xpBadge = nullptr;        // child, once shown
    engine::ui::LoadingBar* _xpBar = nullptr;  // child of its background, once shown
};

}  // namespace Galdora
