#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/world/tournaments/tournament_data.h"

namespace Galdora {

// The bracket of one tournament: eight roosters in three rounds (four matches, two, the
// final), the loser of each decided match masked, the winner at the centre once the final is
// decided, the two rewards and the round timer. A popup of the tournament list; touching a
// match of a reached round opens its head-to-head statistics.
class TournamentTableScene : public LayerExtension {
  public:
    static constexpr const char* kDetailRequest = "tournament_detail";
    static constexpr const char* kRoundTimerKey = "round_timer";
    static constexpr int kRounds = 3;
    // The reply's step once the final is decided.
    static constexpr int kFinishedStep = 3;
    static constexpr int kMatchPopupZOrder = 150;

    // One match of the bracket: its round and its two roosters, -1 while the round has not come.
    struct MatchEntry {
        int round = 0;
        int64_t first = -1;
        int64_t second = -1;
    };
    // Rooster ids per round: round r lists its matches in pairs; round r+1's id m is the
    // winner of match m of round r.
    using Chart = std::vector<std::vector<int64_t>>;

    static TournamentTableScene* create(const TournamentData& tournament);

    // A rooster's race ring on the parent: the back, the race icon (none for a negative race),
    // the turning highlight of the player's own rooster when asked, and the front.
    static engine::Sprite* addRaceRing(engine::Node* parent, const engine::Vec2& at, bool mirrored,
                                       int race, bool highlighted);

    // "Chart" as rounds of rooster ids; false unless it is an array of arrays of integers.
    static bool readChart(const rapidjson::Value& chart, Chart& out);
    // Whether the chart holds every id that a bracket at the displayed step shows: the pairs of
    // each reached round and the winners of each decided one.
    static bool chartCovers(const Chart& chart, int displayedStep);

    // Asks for the bracket with the player's current rooster; nothing without one.
    void refreshData();
    // The round timer: the title and time of the round, whether the next round is awaited,
    // and a new request at the moments a round turns.
    void updateTimes(float seconds);
    // A touch on the node of the match entry at that index.
    void nodeCallback(int entryIndex);

    void onEnter() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const TournamentData& getTournament() const { return _tournament; }
    int getStep() const { return _step; }
    bool isWaiting() const { return _waiting; }
    const std::vector<MatchEntry>& getEntries() const { return _entries; }
    const std::map<int64_t, TournamentPlayerData>& getMembers() const { return _members; }
    // The statistics of a rooster in a round; null when it has none.
    const TournamentDetailsData* getStatistics(int round, int64_t roosterId) const;
    // The match nodes of the last drawn bracket, in entry order.
    const std::vector<engine::ui::Button*>& getNodes() const { return _nodes; }
    engine::Node* getBracketNode() const { return _bracket; }
    gdLabel* getTitleLabel() const { return _titleLabel; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    engine::Node* getRoundEndField() const { return _roundEndField; }
    gdLabel* getWinnerLabel() const { return _winnerLabel; }
    gdLabel* getGoldLabel() const { return _goldLabel; }
    gdLabel* getGemLabel() const { return _gemLabel; }

    const char* getTypeName() const override { return "TournamentTableScene"; }

  private:
    TournamentTableScene() = default;
    using LayerExtension::init;
    bool init(const TournamentData& tournament);
    bool buildLayout();
    void readBracket(const rapidjson::Value& data);
    void drawBracket();
    void drawMatch(int round, int match, float x, float y);
    void showFinished();

    TournamentData _tournament;
    std::map<int64_t, TournamentPlayerData> _members;
    std::map<int, std::map<int64_t, TournamentDetailsData>> _statistics;
    Chart _chart;
    std::vector<MatchEntry> _entries;
    int _step = 0;
    std::array<int64_t, 3> _times{};
    bool _waiting = false;

    engine::Node* _bracket = nullptr;
    std::vector<engine::ui::Button*> _nodes;
    gdLabel* _titleLabel = nullptr;
    engine::Sprite* _roundEndField = nullptr;
    gdLabel* _timeLabel = nullptr;
    engine::Sprite* _winnerField = nullptr;
    gdLabel* _winnerLabel = nullptr;
    gdLabel* _goldLabel = nullptr;
    gdLabel* _gemLabel = nullptr;
};

}  // namespace Galdora
