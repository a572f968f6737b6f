#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/legacy_clans/clan_member.h"

namespace Galdora {

// The record of one older clan, read from a "clan_info", "clan_myclan" or "clan_join" reply.
class ClanDetails {
  public:
    // A player's role in a clan; any other value shows as a plain member.
    enum class RoosterRole : int { Leader = 1, CoLeader = 2, None = 4 };
    // A player's membership: the record's first state (also a founder's), joined, or a join
    // request waiting for the clan's answer.
    enum class RoosterJoinState : int { Initial = 1, Joined = 2, Pending = 3 };

    // The clan-war and clan-reward counts of NotificationSystem that an own clan raises.
    static constexpr int kWarNotification = 2;
    static constexpr int kRewardNotification = 3;
    static constexpr int kWarRunningStatus = 4;

    // Fills the record from the reply's "Data" and the player's clan id (-1 when the clan is
    // never the player's). Without "Data": false and the record unchanged. Otherwise the record
    // is reset first; a null "Data" leaves id -1 and gives false. Every value is read with its
    // type and range checked: a missing, null or mistyped one keeps its default.
    bool create(const rapidjson::Value& reply, int64_t playerClanId);

    int64_t clanId = -1;
    // Level, experience, experience at the start of the level, experience of the next level.
    std::array<int, 4> xpBar{};
    bool hasRewards = false;
    // 2: the clan admits by request.
    int permissionState = 1;
    // 1: no war running.
    int warStatus = 1;
    RoosterRole userRole = RoosterRole::None;
    RoosterJoinState userStats = RoosterJoinState::Initial;
    int goldTotal = 0;
    int gemTotal = 0;
    int pendingRequests = 0;
    int64_t timeToCoolDown = -1;
    int64_t timeToStartWar = 0;
    int64_t timeToEndWar = 0;
    int totalScore = 0;
    int maxRoosterLevel = 0;
    int memberCount = 0;
    int minLevel = 0;
    int race = 0;
    // The localized city (regional flavour) or country of the clan.
    std::string cityText;
    int wins = 0;
    std::string name;
    std::string signature;
    // The flag's frame number, "cf (%d).png".
    int icon = 0;
    std::vector<ClanMember> members;
    // Whether the record is the player's own clan.
    bool myClan = false;

  private:
    void readUserClanInfo(const rapidjson::Value& info);
};

}  // namespace Galdora
