#pragma once

#include "game/core/ui/popup_panel.h"

namespace Galdora {

// The result of the last league period: the league's badge and name and the rewards of the
// result. A promotion's rewards are claimed by the close button or any touch.
class LeaguePromotionPanel : public PopupPanel {
  public:
    static constexpr const char* kClaimApi = "game_league_claim";
    static constexpr const char* kClaimEvent = "league_promotion_claim";
    static constexpr int kClaimItemType = 17;
    // The wallet report's item id is the league plus this.
    static constexpr int kClaimItemIdBase = 5;

    // Null for an unranked player (league 0 or less) or a missing picture.
    static LeaguePromotionPanel* create();

    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void sendClaimReward();
    bool isClaimable() const { return _claimable; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "LeaguePromotionPanel"; }

  private:
    LeaguePromotionPanel() = default;
    bool init();

    bool _claimable = false;
};

}  // namespace Galdora
