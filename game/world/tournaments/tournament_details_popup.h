#pragma once

#include <array>

#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/world/tournaments/tournament_data.h"

namespace Galdora {

class TournamentTableScene;

// The head-to-head of one bracket match in one round: both roosters' rings and names across a
// "VS", and their wins, win percentages and HP totals; the row that decides who leads shows the
// leader's value green and the other's red.
class TournamentDetailsPopup : public LayerExtension {
  public:
    static constexpr int kRows = 3;
    static constexpr const char* kRowTitlePrefix = "TOUR_WIN_COND_";
    // A rooster of the match that has fought at most this often may still be fought.
    static constexpr int kMaxFightsToOffer = 4;

    // Who leads the match: the row that decides it (0 wins, 1 win percentage, 2 HP total; -1
    // when every row is even) and the side (0 the first, 1 the second; -1 for none).
    struct Lead {
        int row = -1;
        int side = -1;
    };
    static Lead leader(const TournamentDetailsData& first, const TournamentDetailsData& second);

    // Null without the bracket screen. mayFight: the bracket grants a fight (a node of the
    // displayed step while no round is awaited).
    static TournamentDetailsPopup* create(TournamentTableScene* bracket,
                                          const TournamentDetailsData& first,
                                          const TournamentDetailsData& second, bool mayFight);

    // The popup sends nothing of its own; a reply that reaches it closes it.
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    TournamentTableScene* getBracket() const { return _bracket; }
    const TournamentDetailsData& getFirst() const { return _first; }
    const TournamentDetailsData& getSecond() const { return _second; }
    // The value label of a row (0 to 2) for a side (0 the first, 1 the second).
    gdLabel* getValueLabel(int row, int side) const { return _values[row][side]; }
    engine::ui::Button* getFightButton() const { return _fightButton; }

    const char* getTypeName() const override { return "TournamentDetailsPopup"; }

  private:
    TournamentDetailsPopup() = default;
    using LayerExtension::init;
    bool init(TournamentTableScene* bracket, const TournamentDetailsData& first,
              const TournamentDetailsData& second, bool mayFight);
    bool buildRows(engine::Node* content);

    TournamentTableScene* _bracket = nullptr;
    TournamentDetailsData _first;
    TournamentDetailsData _second;
    std::array<std::array<gdLabel*, 2>, kRows> _values{};
    engine::ui::Button* _fightButton = nullptr;
};

}  // namespace Galdora
