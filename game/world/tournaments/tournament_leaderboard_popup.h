#pragma once

#include <vector>

#include "game/core/services/gd_label.h"
#include "game/world/tournaments/tournament_board_popup.h"

namespace Galdora {

// The tournament leaderboard: one row per entry of the "tournament_leaderboard" reply, in rank
// order, with the rank, the name and the score.
class TournamentLeaderboardPopup : public TournamentBoardPopup {
  public:
    static constexpr const char* kLeaderboardRequest = "tournament_leaderboard";

    // One row and its labels.
    struct Row {
        gdLabel* rank = nullptr;
        gdLabel* name = nullptr;
        gdLabel* score = nullptr;
    };

    // Asks for the leaderboard at once; null when a part of the popup is missing.
    static TournamentLeaderboardPopup* create();

    void refreshData();
    void rewardsCallback() {}

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const std::vector<Row>& getRows() const { return _rows; }

    const char* getTypeName() const override { return "TournamentLeaderboardPopup"; }

  private:
    TournamentLeaderboardPopup() = default;
    bool init() override;
    void addRow(int rank, const std::string& name, const std::string& score);

    std::vector<Row> _rows;
};

}  // namespace Galdora
