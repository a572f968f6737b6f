// The league state and reward table, and the leaderboard rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/data/core_hooks.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/social/leaderboard_list_data.h"
#include "game/social/league_system.h"
#include "game/social/social_services.h"
#include "game/social/social_test.h"
#include "game/world/map/map_hooks.h"

namespace {

using Galdora::LeagueSystem;

// Drives the shared LeagueSystem instance with small JSON replies and compares what its getters
// return afterwards. The map and fight loader hook tables are shared too, so they are reset before
// the base fixture tears down.
class LeagueTest : public social_test::SocialTest {
  protected:
    void TearDown() override {
        Galdora::MapHooks::reset();
        Galdora::FightLoaderHooks::reset();
        SocialTest::TearDown();
    }
    static LeagueSystem* league() { return LeagueSystem::getInstance(); }
    // League, period, result, gem, gold, crowns.
    static std::vector<int64_t> state() {
        const LeagueSystem* l = league();
        // One vector lets a single comparison cover all six fields, so a reply applied only in
        // part shows up as a mismatch.
        return {l->getCurrentLeague(),   l->getPeriodTime(),       l->getResultState(),
                l->getResultGemReward(), l->getResultGoldReward(), l->getResultCrownReward()};
    }
};

// The rows run in order on one instance. Those that expect the held values must come before the
// first accepted reply, which replaces them.
TEST_F(LeagueTest, LeagueInfoIsAppliedWholeOrNotAtAll) {
    ASSERT_TRUE(league()->init(parse(R"({"leagueInfo":[4,9000000000,2,15,1500,3]})")));
    // The period does not fit in 32 bits, so a narrowed field would fail here.
    const std::vector<int64_t> held = {4, 9000000000, 2, 15, 1500, 3};
    ASSERT_EQ(state(), held);
    struct Case {
        const char* reply;
        bool read;
        std::vector<int64_t> after;
    };
    // Too few numbers, a string, an object or 1.5e30, which no 64-bit integer holds, give false
    // and change nothing. A null or absent key gives true and also changes nothing, so true does
    // not mean the league was updated. The sixth number is optional: when it is missing or a
    // string, crowns become 0 instead of staying at 3.
    const Case cases[] = {
        {R"({"leagueInfo":[3,1]})", false, held},
        {R"({"leagueInfo":[3,1,2,"5",6]})", false, held},
        {R"({"leagueInfo":[3,1.5e30,2,5,6]})", false, held},
        {R"({"leagueInfo":{"0":3}})", false, held},
        {R"({"leagueInfo":null})", true, held},
        {R"({"other":1})", true, held},
        {R"({"leagueInfo":[5,7,1,2,3]})", true, {5, 7, 1, 2, 3, 0}},
        {R"({"leagueInfo":[5,7,1,2,3,"4"]})", true, {5, 7, 1, 2, 3, 0}},
        {R"({"leagueInfo":[6,8,3,0,0,9]})", true, {6, 8, 3, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(league()->init(parse(c.reply)), c.read);
        EXPECT_EQ(state(), c.after);
    }
}

TEST_F(LeagueTest, RewardsComeByLeagueNumberAndPurgeEmptiesAll) {
    league()->initLeagueRewards(parse(R"({"leagueReward":{"3":[5,200],"4":[7],"5":"x"}})"));
    // Neither an empty table nor null clears what is loaded: leagues 3 and 4 are still found
    // below.
    league()->initLeagueRewards(parse(R"({"leagueReward":{}})"));
    league()->initLeagueRewards(parse(R"({"leagueReward":null})"));
    struct Case {
        int league;
        int gold;
        int gem;
    };
    // Each entry is gem first, then gold, so [5,200] reads as gem 5 and gold 200. A missing second
    // number, an entry that is not an array and an unknown league all read as 0.
    for (const Case& c : {Case{3, 200, 5}, Case{4, 0, 7}, Case{5, 0, 0}, Case{1, 0, 0}}) {
        EXPECT_EQ(league()->getUserLeagueRewardGold(c.league), c.gold) << c.league;
        EXPECT_EQ(league()->getUserLeagueRewardGem(c.league), c.gem) << c.league;
    }
    // A later table is merged by league number: 3 is replaced while 4, absent here, keeps its gem.
    league()->initLeagueRewards(parse(R"({"leagueReward":{"3":[6,300]}})"));
    EXPECT_EQ(league()->getUserLeagueRewardGold(3), 300) << "overwritten";
    EXPECT_EQ(league()->getUserLeagueRewardGem(4), 7) << "kept";

    league()->init(parse(R"({"leagueInfo":[4,9,2,15,1500,3]})"));
    league()->purge();
    EXPECT_EQ(state(), std::vector<int64_t>(6, 0));
    EXPECT_EQ(league()->getUserLeagueRewardGold(3), 0);
    EXPECT_TRUE(league()->getLeagueConfigs().empty());
}

// The login fails on a malformed league, the configuration keeps it; the town map sees a
// result only while the player is ranked.
TEST_F(LeagueTest, TheHooksReadTheLeagueForTheLoginTheMapAndTheFightEntry) {
    Galdora::SocialServices::install();
    auto& hooks = Galdora::ServiceHooks::get();
    // The false that init returns for a short array reaches the login as an exception.
    EXPECT_THROW(hooks.initLeague(parse(R"({"leagueInfo":[3,1]})")), std::invalid_argument);
    hooks.initLeague(parse(R"({"leagueInfo":[0,1,2,3,4]})"));
    auto& map = Galdora::MapHooks::get();
    EXPECT_EQ(map.leagueResult(), 0) << "unranked";
    hooks.initLeague(parse(R"({"leagueInfo":[2,1,2,3,4]})"));
    EXPECT_EQ(map.leagueResult(), 2);
    // Only the result is cleared; the league stays at 2, as the fight standing below confirms.
    map.clearLeagueResult();
    EXPECT_EQ(map.leagueResult(), 0);

    Galdora::UserSystem::getInstance()->score = 1200;
    Galdora::UserSystem::getInstance()->crowns = 3;
    // The standing joins two sources: the league set through the hook above, and the score and
    // crowns held by UserSystem.
    const auto standing = Galdora::FightLoaderHooks::get().leagueStanding();
    EXPECT_EQ(standing.league, 2);
    EXPECT_EQ(standing.score, 1200);
    EXPECT_EQ(standing.crowns, 3);

    Galdora::CoreHooks::get().initLeagueRewards(parse(R"({"leagueReward":{"2":[1,2]}})"));
    EXPECT_EQ(league()->getUserLeagueRewardGold(2), 2);
    hooks.purgeLeague();
    EXPECT_EQ(league()->getCurrentLeague(), 0);
}

TEST_F(LeagueTest, LeaderboardRowsReadWhatTheyHaveAndNeverShowPlaceholders) {
    const Galdora::UserListData user(parse(R"({"id":7,"score":120,"level":12,"name":null})"), 4);
    EXPECT_EQ(user.getUserId(), 7);
    EXPECT_EQ(user.getScore(), 120);
    EXPECT_EQ(user.getLevel(), 12);
    EXPECT_EQ(user.getRank(), 4);
    EXPECT_EQ(user.getUsername(), "");

    Galdora::ClanListData clan;
    // The id needs 64 bits. The absent permission and the text score both read as 0 without
    // rejecting the row.
    clan.init(2, parse(R"({"Id":9000000001,"Name":"Owls","NumberCount":12,"Score":"x"})"));
    EXPECT_EQ(clan.getClanId(), 9000000001);
    EXPECT_EQ(clan.getPermission(), 0);
    EXPECT_EQ(clan.getMembers(), 12);
    EXPECT_EQ(clan.getScore(), 0);
    EXPECT_EQ(clan.getRank(), 2);

    const rapidjson::Document tournament = parse(R"([{"Score":9},{"Id":1,"Name":"a","Score":3}])");
    std::vector<Galdora::TournamentLeaderboardListData> rows;
    Galdora::TournamentLeaderboardListData row;
    for (unsigned i = 0; i < tournament.Size(); ++i) {
        // The rank is the position in the reply, not in the kept rows. The first entry has no id
        // or name and is skipped, so the second is stored alone with rank 2.
        if (row.init(static_cast<int>(i) + 1, tournament[i])) {
            rows.push_back(row);
        }
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getName(), "a");
    EXPECT_EQ(rows[0].getScore(), 3);
    EXPECT_EQ(rows[0].getRank(), 2);
    EXPECT_EQ(Galdora::TournamentLeaderboardListData().getName(), "");

    const Galdora::ClanReward reward(parse("[1, 3, 50, 400, 20]"));
    EXPECT_EQ(reward.getMinRank(), 1);
    EXPECT_EQ(reward.getMaxRank(), 3);
    EXPECT_EQ(reward.getClanXp(), 50);
    EXPECT_EQ(reward.getGold(), 400);
    EXPECT_EQ(reward.getGem(), 20);
    // The rank range includes its upper end: 3 is inside, 4 is not.
    EXPECT_TRUE(reward.containsRank(3));
    EXPECT_FALSE(reward.containsRank(4));
}

}  // namespace
