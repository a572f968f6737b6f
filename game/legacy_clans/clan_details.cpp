/*
 * Turns a clan reply into a filled ClanDetails record and, for the player's own clan, raises
 * notification counts on the way. create() resets the record, reads the id first because the test
 * for the own clan depends on it, and then copies the remaining values over their defaults. The
 * player's role, join state, war status and rewards come from the nested "UserClanInfo", or partly
 * from ClanSystem when that is absent. Reading is therefore not free of side effects:
 * NotificationSystem can change as well as the record.
 */
#include "game/legacy_clans/clan_details.h"

#include <algorithm>
#include <limits>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/notification_system.h"
#include "game/legacy_clans/clan_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr const char* kCityKey = "CLAN_CITY_%d";
constexpr const char* kCountryKey = "CLAN_COUNTRY_%d";
// The options' regional flavour, whose clans name a city.
constexpr int kClanDetailsRegionalFlavor = 1;

// Passing the field's present value as the fallback is what keeps a default when the key gives no
// value, so the field must already hold that default.
template <class T>
void clanDetailsReadIfPresent(const Json& object, const char* key, T& field) {
    field = ParserHelper::tryGetValueByKey<T>(object, key).value_or(field);
}

// Overload resolution prefers this non-template for 64-bit fields. It asks the parser for long
// long, which on some platforms is a different type from int64_t.
void clanDetailsReadIfPresent(const Json& object, const char* key, int64_t& field) {
    field = ParserHelper::tryGetValueByKey<long long>(object, key).value_or(field);
}

// The number is cast without comparing it to the enumerators, so a role of 3, which RoosterRole
// does not name, is stored as 3. Code that switches on these fields needs a default case.
template <class Enum>
void readEnumIfPresent(const Json& object, const char* key, Enum& field) {
    if (auto value = ParserHelper::tryGetValueByKey<int>(object, key)) {
        field = static_cast<Enum>(*value);
    }
}

// Clamps before narrowing: a sum of 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int saturatedInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

bool ClanDetails::create(const Json& reply, int64_t playerClanId) {
    const Json* data = ParserHelper::findMember(reply, "Data");
    if (!data) {
        return false;
    }
    *this = ClanDetails();
    // Replaces the Initial default of the header. It stands for a null "Data" and for a clan that
    // is not the player's, since userStats is otherwise written only for the own clan.
    userStats = RoosterJoinState::Pending;
    if (data->IsNull()) {
        return false;
    }
    clanDetailsReadIfPresent(*data, "Id", clanId);
    myClan = clanId == playerClanId;
    if (const Json* xp = ParserHelper::findMember(*data, "XpBar")) {
        for (unsigned i = 0; i < xpBar.size(); ++i) {
            // A bar with fewer than four entries fills the first slots, and the others stay 0 from
            // the reset.
            xpBar[i] = ParserHelper::tryGetArrayItem<int>(*xp, i, xpBar[i]);
        }
    }
    clanDetailsReadIfPresent(*data, "PermissionState", permissionState);
    clanDetailsReadIfPresent(*data, "Race", race);

    if (myClan) {
        const Json* info = ParserHelper::findMember(*data, "UserClanInfo");
        // Without its own info block, the own clan still needs a role and join state, so both are
        // taken from the membership that ClanSystem holds. War status, rewards and pending
        // requests then keep their defaults.
        if (!info || info->IsNull()) {
            const ClanSystem* membership = ClanSystem::getInstance();
            userRole = membership->role;
            userStats = membership->joinState;
        } else {
            readUserClanInfo(*info);
        }
    }

    clanDetailsReadIfPresent(*data, "TimeToCoolDown", timeToCoolDown);
    clanDetailsReadIfPresent(*data, "TimeToStartWar", timeToStartWar);
    clanDetailsReadIfPresent(*data, "TimeToEndWar", timeToEndWar);
    clanDetailsReadIfPresent(*data, "TotalScore", totalScore);
    clanDetailsReadIfPresent(*data, "MaxRoosterLevel", maxRoosterLevel);
    clanDetailsReadIfPresent(*data, "MemberCount", memberCount);
    clanDetailsReadIfPresent(*data, "MinLevel", minLevel);
    // The text is built only when a city number arrives; otherwise cityText stays empty. The
    // flavour decides whether that number is worded as a city or as a country.
    if (auto city = ParserHelper::tryGetValueByKey<int>(*data, "City")) {
        const bool regional = GameOptions::getInstance()->getFlavor() == kClanDetailsRegionalFlavor;
        cityText = GameHelpers::formatLocalized(
            GameHelpers::getLocalString(regional ? kCityKey : kCountryKey), *city);
    }
    clanDetailsReadIfPresent(*data, "Wins", wins);
    clanDetailsReadIfPresent(*data, "Name", name);
    clanDetailsReadIfPresent(*data, "Signiture", signature);
    clanDetailsReadIfPresent(*data, "Icon", icon);

    const Json* list = ParserHelper::findMember(*data, "Members");
    const unsigned count = list ? ParserHelper::getArraySize(*list) : 0;
    members.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ClanMember member;
        // Positions are passed counting from 1, so the first entry of the list gets 1 and the
        // third gets 3.
        member.create((*list)[i], static_cast<int>(i) + 1);
        members.push_back(std::move(member));
    }
    return true;
}

void ClanDetails::readUserClanInfo(const Json& info) {
    NotificationSystem* notifications = NotificationSystem::getInstance();
    clanDetailsReadIfPresent(info, "WarStatus", warStatus);
    if (warStatus == kWarRunningStatus) {
        notifications->setClanNotificationCount(kWarNotification, 1);
    }
    readEnumIfPresent(info, "UserRole", userRole);
    readEnumIfPresent(info, "UserStats", userStats);
    const Json* rewards = ParserHelper::findMember(info, "Rewards");
    if (rewards && !rewards->IsNull()) {
        // Summed wide: a long list of large rewards saturates instead of overflowing.
        int64_t gold = 0;
        // Each addend fits an int, so the 64-bit sums have ample room, and narrowing waits until
        // the loop is done.
        int64_t gem = 0;
        for (unsigned i = 0; i < ParserHelper::getArraySize(*rewards); ++i) {
            const Json& reward = (*rewards)[i];
            gold += ParserHelper::tryGetValueByKey<int>(reward, "Gold").value_or(0);
            gem += ParserHelper::tryGetValueByKey<int>(reward, "Gem").value_or(0);
        }
        goldTotal = saturatedInt(gold);
        gemTotal = saturatedInt(gem);
        // One currency is enough: 0 gold and 5 gems set the flag, while a list whose rewards are
        // all zero raises nothing.
        if (goldTotal >= 1 || gemTotal >= 1) {
            hasRewards = true;
            notifications->setClanNotificationCount(kRewardNotification, 1);
        }
    }
    // Depends on userStats having been read above. While the player's own request is still
    // pending, the count stays 0 even if the reply carries one.
    if (userStats != RoosterJoinState::Pending) {
        clanDetailsReadIfPresent(info, "PendingRequests", pendingRequests);
    }
}

}  // namespace Galdora
