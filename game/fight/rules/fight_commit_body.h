#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <utility>

#include "game/fight/rules/fight_analytics.h"
#include "game/fight/rules/fight_side.h"
#include "game/fight/rules/game_type.h"

namespace Galdora {

// The player's statistics of one classic fight, sent as "fightInfo" in this order.
struct FightStatistics {
    int criticalHits = 0;
    // Opponent actions the dodge draw turned into dodges.
    int dodgedAttacks = 0;
    // Opponent actions with an item that the dodge draw did not dodge.
    int attacksTaken = 0;
    int rageAttacks = 0;
    int longestCombo = 0;
    // Targets hit with the best grade in attack patterns.
    int perfectTargets = 0;
    // Punch or weapon actions made with an attack grade above 1.
    int highGradeActions = 0;
};

// What the commit of a classic fight reports: the two sides as the fight left them and the
// values of the fight screen.
struct FightCommitState {
    GameType gameType = GameType::Arena;
    int64_t fightId = 0;
    bool won = false;
    // Not owned; both must be set.
    const FightSide* player = nullptr;
    const FightSide* opponent = nullptr;
    // Dungeon fights only: the dungeon being played.
    int dungeonId = 0;
    FightStatistics statistics;
    int backgroundType = 1;
    int fightVariety = 0;
    // Not owned; the pattern varieties send it whole.
    const FightAnalytics* log = nullptr;
};

// The body and the request of the commit that ends a classic fight.
class FightCommitBody {
  public:
    using ItemUse = std::pair<int, int>;

    // The commit request of a kind of fight; null for the kinds the classic fight commits
    // nowhere.
    static const char* getApiName(GameType gameType);
    // [parent id, uses] for the armour (always 1 use) and weapon slots, then [item id, uses] of
    // the consumable when it joined the draw; [0, 0] for an empty slot.
    static std::array<ItemUse, 6> getItemUses(const FightSide& side);
    // Makes body the commit object, members in the server's order.
    static void build(const FightCommitState& state, rapidjson::Document& body);
};

}  // namespace Galdora
