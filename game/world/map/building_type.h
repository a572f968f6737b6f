#pragma once

#include <array>

namespace Galdora {

// The fourteen buildings of the town map. The number is also the index of the building's
// unlock level (server configuration 125) and of its badge.
enum BuildingType : int {
    BUILDING_ARENA = 0,
    BUILDING_ARSENAL = 1,
    BUILDING_BARRACKS = 2,
    BUILDING_CAMPAIGN = 3,
    BUILDING_TOURNAMENT = 4,
    BUILDING_CLAN = 5,
    BUILDING_SHOP = 6,
    BUILDING_DAILY_LOGIN = 7,
    BUILDING_INBOX = 8,
    BUILDING_QUEST = 9,
    BUILDING_SECRET_SHOP = 10,
    BUILDING_SLOTS = 11,
    BUILDING_TRAINING = 12,
    BUILDING_TRESURY = 13,
};

inline constexpr int kBuildingCount = 14;

// The name of each building's bone and animation in the map skeleton.
inline constexpr std::array<const char*, kBuildingCount> kBuildingNames = {
    "arena",       "arsenal", "barracks", "campaign",    "tournament", "clan",     "shop",
    "daily_login", "inbox",   "quest",    "secret_shop", "slots",      "training", "tresury"};

// The localized name of each building, shown under it and used in messages.
inline constexpr std::array<const char*, kBuildingCount> kBuildingKeys = {
    "MS_BUILDING_ARENA",    "MS_BUILDING_ARSENAL",     "MS_BUILDING_BARRACK",
    "MS_BUILDING_CAMPAIGN", "MS_BUILDING_TOURNAMENT",  "MS_BUILDING_CLAN",
    "MS_BUILDING_SHOP",     "MS_BUILDING_DAILY_LOGIN", "MS_BUILDING_INBOX",
    "MS_BUILDING_QUEST",    "MS_BUILDING_SECRET_SHOP", "MS_BUILDING_SLOTS",
    "MS_BUILDING_TRAINING", "MS_BUILDING_TREASURY"};

inline constexpr bool isBuildingType(int type) {
    return type >= 0 && type < kBuildingCount;
}

// Server configuration number of the buildings' unlock levels.
inline constexpr int kBuildingUnlockLevelsConfig = 125;

// The player level that unlocks the building; 0 when the server's list has no entry for it.
int getBuildingUnlockLevel(int type);

}  // namespace Galdora
