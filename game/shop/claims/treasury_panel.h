#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/ui/popup_panel.h"
#include "game/shop/claims/treasury_rewards.h"

namespace Galdora {

// The tabs of the treasury.
enum TreasuryTab : int { TREASURY_CLAN_EVENT = 0, TREASURY_CLAN_WAR = 1, TREASURY_TOURNAMENT = 2 };

// The reward inbox of clan events, clan wars and tournaments: three tabs, each listing its
// rewards with a CLAIM button; a claim shows the claim panel and reloads the tab. At most one
// treasury request is in flight: while one is, the panel is busy and ignores tabs and claims.
class TreasuryPanel : public PopupPanel {
  public:
    // Server configuration number of the treasury switch.
    static constexpr int kAccessSwitch = 55;
    static constexpr const char* kTutorialKey = "TUT_TREASURY_FIRST";

    // Null when the treasury switch is off.
    static TreasuryPanel* create(TreasuryTab tab);

    // Shows the tab and asks for its inbox; nothing while busy or when it is already shown.
    void changeTab(TreasuryTab tab);
    // Empties the list and the rewards and sends the tab's inbox request.
    void updateList(TreasuryTab tab);
    void fetchClanEventReward();
    void fetchClanWarReward();
    void fetchTournamentReward();
    void fetchClaimReward(int rewardId);
    void fetchClaimClanReward(int rewardId);
    void fetchClaimTournamentReward(int rewardId);
    // A row's CLAIM button, tagged with the reward's position in the shown tab's list.
    void claimCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void update(float dt) override;
    void onEnter() override;
    void openActionFinished() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    bool isBusy() const { return !_ready; }
    TreasuryTab getShownTab() const { return _shownTab; }
    engine::ui::ListView* getListView() const { return _listView; }
    engine::ui::Layout* getTabCell(TreasuryTab tab) const { return _tabs[tab].cell; }
    engine::Node* getTabBadge(TreasuryTab tab) const { return _tabs[tab].badge; }
    const std::vector<ClanEventReward>& getClanEventRewards() const { return _clanEventRewards; }
    const std::vector<ClanWarReward>& getClanWarRewards() const { return _clanWarRewards; }
    const std::vector<TourReward>& getTourRewards() const { return _tourRewards; }
    // The rows built so far.
    int getBuiltRows() const { return _builtRows; }

    const char* getTypeName() const override { return "TreasuryPanel"; }

  private:
    struct Tab {
        engine::ui::Layout* cell = nullptr;
        engine::Node* sprite = nullptr;
        engine::Node* label = nullptr;
        engine::Node* badge = nullptr;
        engine::Label* badgeLabel = nullptr;
    };

    TreasuryPanel() = default;
    using PopupPanel::init;
    bool init(TreasuryTab tab);
    bool buildTab(TreasuryTab tab);
    void setBadge(TreasuryTab tab, int count);
    // The shown tab's rewards.
    size_t rewardCount() const;
    void addRow(size_t index);
    // Sends a treasury request unless one is in flight.
    void fetch(const char* apiName, const rapidjson::Value& body);

    std::array<Tab, 3> _tabs{};
    engine::ui::ListView* _listView = nullptr;
    std::vector<ClanEventReward> _clanEventRewards;
    std::vector<ClanWarReward> _clanWarRewards;
    std::vector<TourReward> _tourRewards;
    TreasuryTab _shownTab = TREASURY_CLAN_EVENT;
    int _builtRows = 0;
    float _gatheredTime = 0;
    int _claimingIndex = -1;
    bool _ready = true;
};

}  // namespace Galdora
