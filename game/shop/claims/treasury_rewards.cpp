/*
 * Fills the three reward structs from one JSON object each. An initData call first resets its
 * struct, so a reused object keeps nothing of an earlier reward, and leaves the defaults when the
 * value is no object. Plain numbers and texts are read through two helpers that fall back to 0 or
 * an empty text.
 */
#include "game/shop/claims/treasury_rewards.h"

namespace Galdora {

namespace {

// FindMember needs an object, which the callers check first. IsInt accepts only whole numbers
// within 32 bits: 3.5, "3" and 3000000000 read 0.
int intOf(const rapidjson::Value& json, const char* key) {
    const auto it = json.FindMember(key);
    return it != json.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::string treasuryRewardsTextOf(const rapidjson::Value& json, const char* key) {
    const auto it = json.FindMember(key);
    return it != json.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

}  // namespace

void ClanEventReward::initData(const rapidjson::Value& json) {
    *this = ClanEventReward();
    if (!json.IsObject()) {
        return;
    }
    type = intOf(json, "Type");
    id = intOf(json, "Id");
    gold = intOf(json, "Gold");
    gems = intOf(json, "Gem");
    score = intOf(json, "Score");
    experience = intOf(json, "Xp");
    const auto it = json.FindMember("Progress");
    if (it != json.MemberEnd() && it->value.IsArray()) {
        // A longer array is cut and a shorter one leaves zeros: [4] gives {4, 0} and [4, 7, 9]
        // gives {4, 7}.
        for (rapidjson::SizeType i = 0; i < 2 && i < it->value.Size(); ++i) {
            progress[i] = it->value[i].IsInt() ? it->value[i].GetInt() : 0;
        }
    }
}

void ClanWarReward::initData(const rapidjson::Value& json) {
    *this = ClanWarReward();
    if (!json.IsObject()) {
        return;
    }
    id = intOf(json, "Id");
    gold = intOf(json, "Gold");
    gems = intOf(json, "Gem");
    opponentClanName = treasuryRewardsTextOf(json, "OpponentClanName");
    const auto it = json.FindMember("Date");
    date = it != json.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : 0;
}

void TourReward::initData(const rapidjson::Value& json, const std::string& languageCode) {
    *this = TourReward();
    if (!json.IsObject()) {
        return;
    }
    id = intOf(json, "Id");
    gold = intOf(json, "Gold");
    gems = intOf(json, "Gem");
    const auto it = json.FindMember("Title");
    if (it != json.MemberEnd() && it->value.IsObject()) {
        title = treasuryRewardsTextOf(it->value, languageCode.c_str());
    }
}

}  // namespace Galdora
