#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"
#include "game/core/ui/popup_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/i_clan_home.h"
#include "game/social/leaderboard_list_data.h"

namespace Galdora {

// The older clans' search: a name box over the clans the server finds; a clan's row fetches
// its record and opens its information panel, from which the player may ask to join.
class ClanJoinPanel : public PopupPanel {
  public:
    static constexpr const char* kSearchApi = "clan_search";
    static constexpr const char* kInfoApi = "clan_info";
    static constexpr const char* kHeaderFrame = "CLAN_SearchHeader.png";
    static constexpr const char* kSearchFrame = "CLAN_OnPageSearchButton.png";
    static constexpr const char* kRowFrame = "SP_Container.png";
    static constexpr const char* kScoreBarFrame = "Medal_Bar.png";
    static constexpr const char* kScoreFrame = "CA_Score.png";
    static constexpr int kMaxSearchLength = 30;

    // home: the clan home screen (none in tests of the panel alone); joinMode: a player without
    // a clan. Null when a picture is missing.
    static ClanJoinPanel* create(IClanHome* home, bool joinMode);

    void searchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void profileCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // "clan_search" for the trimmed text of the box, while no request of the panel is pending.
    void fetchClanList();
    void fetchClanDesc(int64_t clanId);
    void addChildToList(int index, const ClanListData& row);

    engine::ui::EditBox* getSearchBox() const { return _searchBox; }
    engine::ui::ListView* getListView() const { return _listView; }
    const std::vector<ClanListData>& getFoundClans() const { return _clans; }

    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "ClanJoinPanel"; }

  private:
    ClanJoinPanel() = default;
    bool init(IClanHome* home, bool joinMode);
    void showClanInfo(const rapidjson::Value& reply);

    IClanHome* _home = nullptr;  // the screen below this popup; may be none
    bool _joinMode = false;
    ClanDetails _details;
    std::vector<ClanListData> _clans;
    engine::ui::ListView* _listView = nullptr;  // child of the frame
    engine::ui::EditBox* _searchBox = nullptr;  // child of the header
    size_t _nextRow = 0;
    int _frameTimer = 0;
    bool _ready = true;
};

}  // namespace Galdora
