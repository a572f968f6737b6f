#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>

namespace Galdora {

// What the fight entry reads of systems that later issues bring: the league, the dungeons and
// the online fight's session. Each starts as a neutral answer or a no-op; the
// owning subsystem's start-up wiring replaces it with the real call, never with an empty
// function.
struct FightLoaderHooks {
    // The player's league standing shown on the arena's badge.
    struct LeagueStanding {
        int league = 0;  // 1 to 6 show a badge
        int score = 0;
        int crowns = 0;
    };

    // LeagueSystem: the player's league, league score and crowns.
    std::function<LeagueStanding()> leagueStanding = [] { return LeagueStanding{}; };
    // DungeonSystem::getCurrentDungeoneStatus: 3 when the player has no record.
    std::function<int()> currentDungeonStatus = [] { return 3; };
    // The online fight's session from the "fight_online_begin" reply's "data" (its four
    // roosters): FightSession made for the fight id, its fighters, the races of the player's
    // two in FightSystem, then FightSystem::initiateFight with the host user id. False when the
    // session cannot be made; the entry then pops.
    std::function<bool(const rapidjson::Value& data, int64_t fightId, int64_t hostUserId)>
        initiateOnlineFight = [](const rapidjson::Value&, int64_t, int64_t) { return true; };
    // FightSystem::finalizeFight: the entry left before the fight screen took the session.
    std::function<void()> abandonOnlineFight = [] {};

    static FightLoaderHooks& get();
    // Every hook back to its neutral answer (tests).
    static void reset();
};

}  // namespace Galdora
