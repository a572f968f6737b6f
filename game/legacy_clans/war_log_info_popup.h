#pragma once

#include "engine/ui/widget.h"
#include "game/core/screens/layer_extension.h"
#include "game/legacy_clans/war_log_entry.h"

namespace Galdora {

// The details of one past war of the older war log: the result from the viewed clan's side,
// both clans and their stars, the clan experience of the war's stages against their totals,
// and the war's gold and gem reward. It reads only the entry and sends nothing.
class WarLogInfoPopup : public LayerExtension {
  public:
    static constexpr const char* kPanelFrame = "9Slice2.png";
    static constexpr const char* kClansFrame = "WR_Back01.png";
    static constexpr const char* kRewardsFrame = "WR_Back02.png";
    static constexpr const char* kXpFrame = "CA_ClanXp.png";
    static constexpr const char* kGoldFrame = "CA_Gold.png";
    static constexpr const char* kGemFrame = "CA_Gem.png";
    static constexpr const char* kStageKey = "BIG_SKULLS%d";
    static constexpr const char* kTotalKey = "TOTAL";

    // Null when a picture is missing.
    static WarLogInfoPopup* create(const WarLogEntry& entry);

    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const char* getTypeName() const override { return "WarLogInfoPopup"; }

  private:
    WarLogInfoPopup() = default;
    bool init(const WarLogEntry& entry);
    bool addClans(engine::Node* panel, const WarLogEntry& entry);
    // One experience row: its label, the icon and "earned/total", grey when nothing was earned.
    bool addXpRow(engine::Node* panel, const std::string& label, int earned, int total, float y);
    bool addRewards(engine::Node* panel, const WarLogEntry& entry);
};

}  // namespace Galdora
