#pragma once

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/clans/gd_clan_records.h"

namespace Galdora {

// A clan's badge: the flag picture over a shield tinted by the clan's side, a button that does
// not zoom when pressed.
class GDClanBadge : public engine::ui::Button {
  public:
    // Flag pictures 1 to MAX_BADGE; 0 (or less) shows the shield without a picture.
    static constexpr int MAX_BADGE = 10;
    static constexpr const char* kShieldFrame = "GD_CLAN_INFO_flag.png";
    static constexpr const char* kHeaderFrame = "GD_CLAN_INFO_flagHeader.png";
    static constexpr const char* kFlagFrameFormat = "GD_CLAN_FLAG_%d.png";

    // Null for a flag above MAX_BADGE or when a picture is missing.
    static GDClanBadge* create(int flag, GDClanType type);

    // Shows flag 1 to MAX_BADGE on the badge that has a picture; otherwise nothing.
    void changeFlagIcon(int flag);

    GDClanType getClanType() const { return _clanType; }
    engine::Sprite* getLogo() const { return _logo; }

    const char* getTypeName() const override { return "GDClanBadge"; }

  private:
    GDClanBadge() = default;
    bool init(int flag, GDClanType type);

    GDClanType _clanType = GDClanType::neutral;
    engine::Sprite* _logo = nullptr;  // child, none for flag 0
};

}  // namespace Galdora
