#pragma once

#include <string>

#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/shop/daily_login_system.h"

namespace Galdora {

// The daily login popup: the grid of 30 daily rewards with the next claimable day marked, and
// the chain reward with its progress bar and a glowing button to claim it once full. Every way
// of closing it (OK, back, popThis) first claims the day's reward, then points at a full chain
// once, and only then closes.
class DailyLoginPanel : public LayerExtension {
  public:
    static constexpr const char* kDailyClaimRequest = "dailylogin_claim";
    static constexpr const char* kChainClaimRequest = "dailychain_claim";
    static constexpr const char* kChainClaimPath = "?instant=true";
    // Server configuration number of the daily-login switch.
    static constexpr int kAccessSwitch = 72;
    static constexpr int kGridColumns = 10;
    static constexpr int kGridRows = 3;
    // The tag of the grid cell of reward index i is kCellTagBase + i.
    static constexpr int kCellTagBase = 100;

    // Null, with the access error shown, when the daily-login switch is off.
    static DailyLoginPanel* create();

    // The OK button, the back key and every other closing: claim the day, else highlight a full
    // chain once, else close.
    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    // Builds the chain part again from DailyLoginSystem's numbers.
    void updateBottomPanel();
    static bool isNumberContainer(DailyRewardType type);
    // Releasing the glow button: the chain claim.
    void chainClaimCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    bool isClaimableToday() const { return _claimableToday; }
    bool isChainFull() const { return _chainFull; }
    bool isChainHighlighted() const { return _chainHighlighted; }
    int getChainChestType() const { return _chainChestType; }
    engine::Sprite* getPanel() const { return _panel; }
    // The grid cell of a reward index, null when the grid does not show it.
    engine::Node* getCell(int index) const;
    engine::Sprite* getGreenBack() const { return _greenBack; }
    engine::Sprite* getClaimTick() const { return _claimTick; }
    engine::Sprite* getBottomPanel() const { return _bottomPanel; }
    engine::ui::ProgressTimer* getProgressBar() const { return _progressBar; }
    engine::ui::Button* getGlowButton() const { return _glowButton; }
    engine::ui::Button* getOkButton() const { return _okButton; }
    engine::Node* getChainIcon() const { return _chainIcon; }

    const char* getTypeName() const override { return "DailyLoginPanel"; }

  private:
    DailyLoginPanel() = default;
    bool init() override;
    void buildGrid();
    void buildCell(int index, int row, int column, int64_t now);
    void buildChainPart();
    void highlightChain();
    // The reply's "data" of either claim: the model's numbers, the wallet, items, and either
    // the chest opening of its cards or its chest.
    void applyRewardData(const rapidjson::Value& data, bool chainClaim);
    void closeNow();

    bool _claimableToday = false;
    bool _chainFull = false;
    bool _chainHighlighted = false;
    int _chainChestType = -1;
    engine::Sprite* _panel = nullptr;
    engine::Sprite* _greenBack = nullptr;
    engine::Sprite* _claimTick = nullptr;
    engine::Sprite* _bottomPanel = nullptr;
    engine::ui::ProgressTimer* _progressBar = nullptr;
    engine::ui::Button* _glowButton = nullptr;
    engine::ui::Button* _okButton = nullptr;
    engine::Node* _chainIcon = nullptr;
};

}  // namespace Galdora
