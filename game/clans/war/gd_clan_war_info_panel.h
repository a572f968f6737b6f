#pragma once

#include "game/clans/war/gd_clan_war_log_info_node.h"
#include "game/core/ui/popup_panel.h"

namespace Galdora {

// One past war in detail: both clans' badges, names and scores, the result, and the experience
// the player's clan earned from totems and fights.
class GDClanWarInfoPanel : public PopupPanel {
  public:
    static GDClanWarInfoPanel* create(const GDClanWarLogInfoNode& war);

    bool setBadgeDetail(const GDClanWarLogInfoNode& war);
    bool setWarDetail(const GDClanWarLogInfoNode& war);

    const char* getTypeName() const override { return "GDClanWarInfoPanel"; }

  private:
    GDClanWarInfoPanel() = default;
    bool init(const GDClanWarLogInfoNode& war);
};

}  // namespace Galdora
