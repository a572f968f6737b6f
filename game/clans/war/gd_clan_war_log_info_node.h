#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "game/clans/gd_clan_records.h"

namespace Galdora {

// One clan's line in one war of the war log.
class GDClanWarLogInfoBase {
  public:
    void reset() { *this = GDClanWarLogInfoBase(); }
    // A clan object of a war; numbers that are missing or not numbers read as 0, "clanXps" only
    // as an array of exactly two ([fight XP, totem XP]).
    void init(const rapidjson::Value& json);
    GDClanType getClanType() const { return clanTypeOf(clanFaction); }
    // Blue for faction 0, red for 1, white otherwise.
    engine::Color3B getFlagColor() const;

    int64_t clanId = 0;
    std::string clanName;
    int clanFaction = 0;
    int clanFlag = 0;
    int clanScore = 0;
    int clanTotem = 0;
    int totemXp = 0;
    int fightXp = 0;
};

// One past war: both clans, the player's clan first.
class GDClanWarLogInfoNode {
  public:
    enum GDWarResult : int { win = 1, lose = 2, draw = 3 };

    void reset();
    // False, with the war left reset, when "clans" has fewer than two elements. The clan whose
    // id is ownClanId comes first, whatever its place in the array.
    bool init(const rapidjson::Value& json, int64_t ownClanId);

    GDClanWarLogInfoBase getFirstClan() const { return getClanByIndex(0); }
    GDClanWarLogInfoBase getSecondClan() const { return getClanByIndex(1); }
    // A reset record outside the list.
    GDClanWarLogInfoBase getClanByIndex(int index) const;
    // By the first clan's score against the second's; lose with fewer than two clans.
    GDWarResult getWarReslut() const;
    std::string getGameResultText() const;
    engine::Color3B getResultColor() const;

    int id = 0;
    std::vector<GDClanWarLogInfoBase> clans;
    int64_t startWarTime = 0;
};

}  // namespace Galdora
