#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <string>

namespace Galdora {

// A clan event reward of "clan_event_inbox".
struct ClanEventReward {
    // Reads the reward's members; numbers that are missing or of another type read 0.
    void initData(const rapidjson::Value& json);
    int type = 0;
    int id = 0;
    int gold = 0;
    int gems = 0;
    int score = 0;
    int experience = 0;
    std::array<int, 2> progress{};
};

// A clan war reward of "clan_reward".
struct ClanWarReward {
    void initData(const rapidjson::Value& json);
    int id = 0;
    int gold = 0;
    int gems = 0;
    std::string opponentClanName;
    int64_t date = 0;
};

// A tournament reward of "tournament_inbox".
struct TourReward {
    // The title is the text of "Title" under the language code; empty without one.
    void initData(const rapidjson::Value& json, const std::string& languageCode);
    int id = 0;
    int gold = 0;
    int gems = 0;
    std::string title;
};

}  // namespace Galdora
