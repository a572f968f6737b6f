#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/button.h"
#include "game/world/tournaments/tournament_board_popup.h"

namespace Galdora {

// The player's unclaimed tournament rewards, claimed one at a time: a claim plays the
// congratulation and reloads the inbox.
class TournamentClaimBoxPopup : public TournamentBoardPopup {
  public:
    static constexpr const char* kInboxRequest = "tournament_inbox";
    static constexpr const char* kClaimRequest = "tournament_claim";
    static constexpr const char* kClaimSound = "UI/tour_claim";
    static constexpr const char* kCongratsName = "congrats";
    static constexpr const char* kCongratsParticlesName = "congrats_particles";

    // One reward of the inbox.
    struct Reward {
        int64_t id = 0;
        int gold = 0;
        int gems = 0;
        int type = 0;
    };

    // Asks for the inbox at once; null when a part of the popup is missing.
    static TournamentClaimBoxPopup* create();

    // Hides the no-reward image and asks for the inbox.
    void refreshData();
    // The pick button of the reward at that position of the last inbox: claims it.
    void rewardsCallback(size_t index);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const std::vector<Reward>& getRewards() const { return _rewards; }
    // The pick buttons of the listed rewards, each tagged with its reward's position.
    const std::vector<engine::ui::Button*>& getPickButtons() const { return _pickButtons; }
    engine::Node* getNoRewardImage() const { return _noReward; }
    int getClaimingIndex() const { return _claimingIndex; }

    const char* getTypeName() const override { return "TournamentClaimBoxPopup"; }

  private:
    TournamentClaimBoxPopup() = default;
    bool init() override;
    void readInbox(const rapidjson::Value& rewards);
    void addRow(size_t index);
    void showCongratulation();

    engine::Node* _noReward = nullptr;
    std::vector<Reward> _rewards;
    std::vector<engine::ui::Button*> _pickButtons;
    int _claimingIndex = -1;
};

}  // namespace Galdora
