/*
 * Feeds clan replies, from fixture files and inline JSON, to ClanDetails::create and checks the
 * fields it fills. The id passed next to the reply decides whether the record is the player's own.
 * For an own clan the membership part of the reply sets role and join state and raises counts in
 * the NotificationSystem singleton; when that part is absent, ClanSystem supplies role and join
 * state. Because the counts outlive a ClanDetails, tests purge them between records. The last test
 * fills ClanSystem itself through initClanInfo.
 */
#include "game/legacy_clans/clan_details.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/core/services/notification_system.h"
#include "game/legacy_clans/clan_system.h"
#include "game/legacy_clans/legacy_clans_test.h"

namespace {

using Galdora::ClanDetails;
using Galdora::ClanSystem;
using Galdora::NotificationSystem;
using Role = ClanDetails::RoosterRole;
using JoinState = ClanDetails::RoosterJoinState;

class ClanDetailsTest : public legacy_clans_test::LegacyClansTest {
  protected:
    // The counts are kept in the singleton and not in ClanDetails, so they hold whatever earlier
    // records raised until purge is called.
    static int clanCount(int index) {
        return NotificationSystem::getInstance()->getClanNotificationCount(index);
    }
};

TEST_F(ClanDetailsTest, TheOwnClanReadsTheMembershipAViewedClanKeepsItsDefaults) {
    // Does not fit a signed 32-bit integer, so an id cut to 32 bits on the way would fail the
    // comparison.
    const int64_t ownId = 3000000000;
    rapidjson::Document reply = fixture("legacy_clans/own_clan.json");

    ClanDetails own;
    ASSERT_TRUE(own.create(reply, ownId));
    EXPECT_TRUE(own.myClan);
    EXPECT_EQ(own.clanId, ownId);
    EXPECT_EQ(own.xpBar, (std::array<int, 4>{4, 150, 100, 200}));
    EXPECT_EQ(own.permissionState, 2);
    EXPECT_EQ(own.race, 3);
    EXPECT_EQ(own.warStatus, 4);
    EXPECT_EQ(own.userRole, Role::Leader);
    EXPECT_EQ(own.userStats, JoinState::Joined);
    EXPECT_EQ(own.pendingRequests, 5);
    EXPECT_EQ(own.gemTotal, 3);
    EXPECT_EQ(own.goldTotal, 40);
    EXPECT_TRUE(own.hasRewards);
    EXPECT_EQ(own.timeToCoolDown, 120);
    EXPECT_EQ(own.timeToEndWar, 1700086400);
    EXPECT_EQ(own.totalScore, 9100);
    EXPECT_EQ(own.memberCount, 2);
    EXPECT_EQ(own.minLevel, 10);
    EXPECT_EQ(own.wins, 7);
    EXPECT_EQ(own.name, "Red Combs");
    EXPECT_EQ(own.signature, "We never sleep");
    EXPECT_EQ(own.icon, 5);
    // Reading the own clan has a side effect: war status 4 and the waiting rewards each raise a
    // notification.
    EXPECT_EQ(clanCount(ClanDetails::kWarNotification), 1);
    EXPECT_EQ(clanCount(ClanDetails::kRewardNotification), 1);

    ASSERT_EQ(own.members.size(), 2u);
    EXPECT_EQ(own.members[0].position, 1);
    EXPECT_EQ(own.members[0].roosterId, 4294967301);
    // This is 2^32 + 5; kept in 32 bits it would read as 5.
    EXPECT_EQ(own.members[0].role, 1);
    EXPECT_EQ(own.members[0].league, 3);
    EXPECT_EQ(own.members[0].actions, (std::array<int, 3>{-1, -1, -1}));
    // Null level, score and league read as their defaults.
    EXPECT_EQ(own.members[1].position, 2);
    EXPECT_EQ(own.members[1].roosterLevel, 0);
    EXPECT_EQ(own.members[1].roosterScore, 0);
    EXPECT_EQ(own.members[1].league, -1);

    // The same kind of reply about a clan that is not the player's: its "UserClanInfo" is
    // someone else's and is not read, and raises nothing.
    NotificationSystem::getInstance()->purge();
    ClanDetails viewed;
    // The player's id is still ownId while the record's is 77, and this mismatch makes the clan a
    // viewed one.
    ASSERT_TRUE(viewed.create(fixture("legacy_clans/viewed_clan.json"), ownId));
    EXPECT_FALSE(viewed.myClan);
    EXPECT_EQ(viewed.clanId, 77);
    EXPECT_EQ(viewed.warStatus, 1);
    EXPECT_EQ(viewed.userRole, Role::None);
    // Pending is what a record holds until membership data sets it, so for a viewed clan it does
    // not mean that the player has asked to join.
    EXPECT_EQ(viewed.userStats, JoinState::Pending);
    EXPECT_FALSE(viewed.hasRewards);
    EXPECT_EQ(viewed.pendingRequests, 0);
    EXPECT_EQ(viewed.memberCount, 0);
    EXPECT_TRUE(viewed.members.empty());
    EXPECT_EQ(clanCount(ClanDetails::kWarNotification), 0);
    EXPECT_EQ(clanCount(ClanDetails::kRewardNotification), 0);
}

// One entry with gold or a gem is enough, and a later entry of zeros does not take the flag back.
// A null list counts as no rewards.
TEST_F(ClanDetailsTest, RewardsRaiseTheFlagOnlyWhenTheyHoldGoldOrGem) {
    struct Case {
        const char* rewards;
        bool hasRewards;
    };
    for (const Case& c :
         {Case{R"([{"Gem": 0, "Gold": 0}])", false}, Case{R"([{"Gem": 2, "Gold": 0}])", true},
          Case{R"([{"Gem": 0, "Gold": 1}, {"Gem": 0, "Gold": 0}])", true}, Case{"null", false}}) {
        SCOPED_TRACE(c.rewards);
        // Without this the reward count of one row would still stand in the next row that expects
        // 0.
        NotificationSystem::getInstance()->purge();
        ClanDetails details;
        // The text stops inside "UserClanInfo"; the row's rewards follow, and the three closing
        // braces end that object, "Data" and the reply.
        ASSERT_TRUE(details.create(
            parse(std::string(R"({"Data": {"Id": 9, "XpBar": [1, 0, 0, 0], "PermissionState": 1,
                "UserClanInfo": {"WarStatus": 1, "UserStats": 2, "Rewards": )") +
                  c.rewards + "}}}"),
            9));
        EXPECT_EQ(details.hasRewards, c.hasRewards);
        EXPECT_EQ(clanCount(ClanDetails::kRewardNotification), c.hasRewards ? 1 : 0);
        // War status 1 raises no war notification, unlike the status 4 of the own clan above.
        EXPECT_EQ(clanCount(ClanDetails::kWarNotification), 0);
    }
}

// ClanSystem is the fallback for role and join state when the own clan's reply has no membership
// part; when it has one, the reply decides.
TEST_F(ClanDetailsTest, WithoutUserClanInfoTheOwnClanTakesTheMembershipAndPendingSkipsRequests) {
    ClanSystem* membership = ClanSystem::getInstance();
    // Set before create, which reads these values while it handles the reply.
    membership->role = Role::CoLeader;
    membership->joinState = JoinState::Joined;
    ClanDetails details;
    ASSERT_TRUE(details.create(
        parse(R"({"Data": {"Id": 9, "XpBar": [1, 0, 0, 0], "PermissionState": 1}})"), 9));
    EXPECT_EQ(details.userRole, Role::CoLeader);
    EXPECT_EQ(details.userStats, JoinState::Joined);

    // A pending request has no requests of its own to count.
    ASSERT_TRUE(details.create(parse(R"({"Data": {"Id": 9, "UserClanInfo":
        {"UserStats": 3, "PendingRequests": 4}}})"),
                               9));
    // The same object was Joined after the first reply, so this state comes from the second
    // create.
    EXPECT_EQ(details.userStats, JoinState::Pending);
    // The reply says 4, but the count is ignored for a player who is still waiting to be let in.
    EXPECT_EQ(details.pendingRequests, 0);
}

// The same city number gets a different word depending on the flavour of the loaded options, so
// these have to be loaded before create.
TEST_F(ClanDetailsTest, TheCityIsNamedByTheFlavour) {
    for (const auto& [flavor, text] :
         {std::pair{"iran", "City 12"}, std::pair{"global", "Country 12"}}) {
        SCOPED_TRACE(flavor);
        loadOptions("en", flavor);
        ClanDetails details;
        // With -1 as the player's clan, clan 9 is a viewed one: the city is read for such clans
        // too.
        ASSERT_TRUE(details.create(parse(R"({"Data": {"Id": 9, "City": 12}})"), -1));
        EXPECT_EQ(details.cityText, text);
    }
}

// Both replies make create return false, but they differ in what is left: without the member the
// earlier record stays, with a null member it is cleared.
TEST_F(ClanDetailsTest, AReplyWithoutDataChangesNothingANullDataLeavesNoClan) {
    ClanDetails details;
    ASSERT_TRUE(details.create(fixture("legacy_clans/viewed_clan.json"), -1));

    // JSON member names are case-sensitive, so "data" does not count as "Data".
    EXPECT_FALSE(details.create(parse(R"({"msg": "OK", "data": {}})"), -1));
    EXPECT_EQ(details.clanId, 77);
    EXPECT_EQ(details.name, "Blue Spurs");

    EXPECT_FALSE(details.create(parse(R"({"msg": "OK", "Data": null})"), -1));
    // -1 is the id of no clan, while the text and the score go back to empty and 0.
    EXPECT_EQ(details.clanId, -1);
    EXPECT_EQ(details.name, "");
    EXPECT_EQ(details.totalScore, 0);
}

// A value of the wrong type does not fail the reply; create returns true and the field holds its
// default.
TEST_F(ClanDetailsTest, MistypedValuesKeepTheirDefaults) {
    ClanDetails details;
    ASSERT_TRUE(details.create(fixture("legacy_clans/malformed_clan.json"), -1));
    // "Id" as text is no id; the record is then the player's when the player has none either.
    EXPECT_EQ(details.clanId, -1);
    // The unread id stays -1 and the player's id was passed as -1, so the two match.
    EXPECT_TRUE(details.myClan);
    EXPECT_EQ(details.xpBar, (std::array<int, 4>{3, 0, 0, 0}));
    EXPECT_EQ(details.permissionState, 1);
    EXPECT_EQ(details.race, 0);
    EXPECT_EQ(details.warStatus, 1);
    EXPECT_EQ(details.userRole, Role::None);
    EXPECT_EQ(details.userStats, JoinState::Pending);
    EXPECT_EQ(details.gemTotal, 0);
    EXPECT_EQ(details.goldTotal, 0);
    EXPECT_FALSE(details.hasRewards);
    // The default here is -1, not the 0 that the totals take.
    EXPECT_EQ(details.timeToCoolDown, -1);
    EXPECT_EQ(details.totalScore, 0);
    EXPECT_EQ(details.memberCount, 0);
    EXPECT_EQ(details.cityText, "");
    EXPECT_EQ(details.wins, 0);
    EXPECT_EQ(details.name, "");
    EXPECT_EQ(details.signature, "");
    EXPECT_EQ(details.icon, 2);
    // A member with mistyped values keeps its place with default fields instead of being dropped.
    ASSERT_EQ(details.members.size(), 3u);
    EXPECT_EQ(details.members[0].userName, "");
    EXPECT_EQ(details.members[0].roosterId, 0);
    EXPECT_EQ(details.members[0].roosterLevel, 0);
    EXPECT_EQ(details.members[0].league, -1);
    EXPECT_EQ(details.members[2].position, 3);
}

// "ClanInfo" is an array read by position: clan id, rooster id, role. In the first reply that
// reads, role 2 gives CoLeader.
TEST_F(ClanDetailsTest, ClanInfoOfAReplyFillsTheMembershipFromItsIntegers) {
    ClanSystem* membership = ClanSystem::getInstance();
    // A null and a missing "ClanInfo" are both reported as false and leave the membership as it
    // was.
    EXPECT_FALSE(membership->initClanInfo(parse(R"({"ClanInfo": null})")));
    EXPECT_FALSE(membership->initClanInfo(parse("{}")));
    EXPECT_EQ(membership->clanId, 0);

    EXPECT_TRUE(membership->initClanInfo(parse(R"({"ClanInfo": [3000000000, 4294967301, 2]})")));
    EXPECT_EQ(membership->clanId, 3000000000);
    EXPECT_EQ(membership->roosterId, 4294967301);
    EXPECT_EQ(membership->role, Role::CoLeader);

    // Elements that are not integers leave their fields.
    EXPECT_TRUE(membership->initClanInfo(parse(R"({"ClanInfo": ["5", null]})")));
    // The text "5" is not turned into a number, and the third element, absent from this reply,
    // leaves the role. The call still returns true because the array itself was there.
    EXPECT_EQ(membership->clanId, 3000000000);
    EXPECT_EQ(membership->roosterId, 4294967301);
    EXPECT_EQ(membership->role, Role::CoLeader);

    // ClanSystem is a singleton, so what was read stays until it is purged.
    membership->purge();
    EXPECT_EQ(membership->clanId, 0);
    EXPECT_EQ(membership->role, Role::None);
}

}  // namespace
