#pragma once

namespace Galdora {

// The kinds of fight, as the server numbers them.
enum class GameType : int {
    Arena = 1,
    Revenge = 2,
    Friend = 3,
    Campaign = 4,
    Clan = 5,
    League = 6,
    Leaderboard = 7,
    Replay = 8,
    Tournament = 9,
    Online = 10,
    Dungeon = 11,
    PatternTraining = 12,
    Raid = 13,
};

}  // namespace Galdora
