#pragma once

#include <cstdint>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/ui/bars.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/layout_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/clan_flag.h"
#include "game/legacy_clans/clan_war_list_panel.h"
#include "game/legacy_clans/i_clan_war_home.h"
#include "game/legacy_clans/protected_layer_extension.h"

namespace Galdora {

// The older clan war overview the clan home lays over itself during a war: both clans with
// their flags and stars, the time to the start or the end of the war, and the attack button that
// opens the war lists. At the end of the war it closes the lists and hands back to the home.
class ClanWar : public LayerExtension {
  public:
    static constexpr const char* kMapApi = "clan_map";
    static constexpr const char* kTimerKey = "clan_war_one_sec_update";
    static constexpr const char* kFightFrame = "BUTTONS_Fight.png";
    static constexpr const char* kTimeFrame = "SHARED_TimeContainer.png";
    static constexpr const char* kSideFrame = "CLAN_WarDetailBg.png";
    static constexpr const char* kStarBarFrame = "CLAN_Barfill.png";
    static constexpr const char* kWinHeaderFrame = "Clan_War_BigWinHeader.png";
    static constexpr int kAttackPanelTag = 0;
    static constexpr int kSidePanelTag = 2;

    // home: the clan home screen (none in tests of the screen alone); details: the player's
    // clan. Null when a picture is missing.
    static ClanWar* create(IClanWarHome* home, const ClanDetails& details);

    void backToClan();
    void backToClanTimeEnd();
    void checkForTimeEnd();
    // Fetches the war map again.
    void updateClanDetails();
    void fetchClanMap();
    void setWarListPanelNull();
    void warListCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void oneSecondUpdate(float dt);

    gdLabel* getCountdownTitle() const { return _countdownTitle; }
    gdLabel* getCountdownTime() const { return _countdownTime; }
    gdLabel* getStarLabel(bool ownSide) const { return ownSide ? _ownStars : _opponentStars; }
    engine::ui::ProgressTimer* getStarBar(bool ownSide) const {
        return ownSide ? _ownBar : _opponentBar;
    }
    ClanWarListPanel* getOpenList() const;
    const ClanWarTotals& getTotals(bool ownSide) const {
        return ownSide ? _ownTotals : _opponentTotals;
    }

    void popThis() override;
    void onEnter() override;
    void onExit() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "ClanWar"; }

  private:
    ClanWar() = default;
    bool init(IClanWarHome* home, const ClanDetails& details);
    bool buildAttackPanel();
    LayoutPanel* buildSidePanel(bool ownSide);
    void updateCountdown();
    bool warEnded() const;
    void showSide(bool ownSide, const rapidjson::Value& clan, const ClanWarTotals& totals);

    IClanWarHome* _home = nullptr;
    LayoutPanel* _attackPanel = nullptr;
    LayoutPanel* _ownPanel = nullptr;
    LayoutPanel* _opponentPanel = nullptr;
    gdLabel* _countdownTitle = nullptr;
    gdLabel* _countdownTime = nullptr;
    gdLabel* _ownName = nullptr;
    gdLabel* _opponentName = nullptr;
    ClanFlag* _ownFlag = nullptr;
    ClanFlag* _opponentFlag = nullptr;
    engine::ui::ProgressTimer* _ownBar = nullptr;
    engine::ui::ProgressTimer* _opponentBar = nullptr;
    gdLabel* _ownStars = nullptr;
    gdLabel* _opponentStars = nullptr;
    ClanWarTotals _ownTotals;
    ClanWarTotals _opponentTotals;
    ClanDetails _details;
    int64_t _warStart = 0;
    int64_t _warEnd = 0;
    engine::RefPtr<ProtectedLayerExtension<ClanWarListPanel>> _listGuard;
    bool _ready = true;
};

}  // namespace Galdora
