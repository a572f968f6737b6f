// The clan system: holders per flag, map info, the war map and its totems, fights and tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clans/clan_services.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/core_hooks.h"
#include "game/core/services/service_hooks.h"
#include "game/social/social_test.h"
#include "game/world/map/map_hooks.h"

namespace {

using Flag = Galdora::GDClanDataFlag;
using Galdora::CardRarity;
using Galdora::GDClanSystem;
using social_test::kPlayerId;

const std::string kMe = std::to_string(kPlayerId);

// The tests share the one clan system of the process. Those that loop over cases call purge first,
// so that clans, totems and fights of one case do not reach the next.
class ClanSystemTest : public social_test::SocialTest {
  protected:
    // The hooks are global and the last test works through them, so they are reset before the base
    // class takes down the rest.
    void TearDown() override {
        Galdora::MapHooks::reset();
        SocialTest::TearDown();
    }
    static GDClanSystem* clans() { return GDClanSystem::getInstance(); }
    // The own clan 5 with the player (history as given) and members 21 and 22, and the war
    // opponent 6 with members 31 and 32.
    static void cacheWar(int history = 0) {
        // A failed ASSERT leaves this helper but not the test that called it; the caller continues
        // and reports its own failures after this one.
        ASSERT_TRUE(clans()->setClanDetail(
            parse(R"({"id":5,"members":[{"id":)" + kMe + R"(,"role":1,"history":)" +
                  std::to_string(history) + R"(},{"id":21},{"id":22}]})"),
            Flag::ownClan));
        ASSERT_TRUE(clans()->setClanDetail(parse(R"({"id":6,"members":[{"id":31},{"id":32}]})"),
                                           Flag::warOpponent));
    }
};

// A holder pointer stays usable while the records behind it change. New data appears through the
// old pointer, and removal turns the holder invalid without destroying it, so code that keeps one
// must ask isValid before reading.
TEST_F(ClanSystemTest, AKeptHolderSeesNewRecordsAndFallsInvalid) {
    ASSERT_TRUE(clans()->setClanDetail(parse(R"({"id":8,"name":"A"})"), Flag::viewedClan));
    GDClanSystem::Holder* kept = clans()->getClanDetail(Flag::viewedClan);
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(clans()->setClanDetail(parse(R"({"id":9,"name":"B"})"), Flag::viewedClan));
    EXPECT_EQ(clans()->getClanDetail(Flag::viewedClan), kept) << "the same holder";
    EXPECT_EQ(kept->getData()->name, "B");
    EXPECT_FALSE(clans()->setClanDetail(parse(R"({"name":"C"})"), Flag::viewedClan));
    EXPECT_EQ(kept->getData()->name, "B") << "a clan without id changes nothing";
    clans()->removeClanDetail(Flag::viewedClan);
    EXPECT_FALSE(kept->isValid());
    EXPECT_FALSE(clans()->isValidClanDetail(Flag::viewedClan));

    ASSERT_TRUE(clans()->setClanDetail(
        parse(R"({"id":5,"members":[{"id":)" + kMe + R"(,"role":1}]})"), Flag::ownClan));
    // The role is that of the player's own entry in the member list: role 1 there reads as
    // coLeader. Finding this entry is also what makes the join no longer pending.
    GDClanSystem::Holder* own = clans()->getClanDetail(Flag::ownClan);
    EXPECT_EQ(clans()->getClanId(), 5);
    EXPECT_EQ(clans()->getRole(), Galdora::GDClanUserRole::coLeader);
    EXPECT_FALSE(clans()->isJoinPending());
    // Setting the id already held leaves the cached clan alone. A different id drops it, since its
    // record would describe another clan, and lookups depending on it then give nullptr or -1.
    clans()->setClanId(5);
    EXPECT_TRUE(own->isValid()) << "the same clan";
    clans()->setClanId(6);
    EXPECT_FALSE(own->isValid()) << "another clan id";
    EXPECT_EQ(clans()->getClanDetail(Flag::ownClan), nullptr);
    EXPECT_EQ(clans()->getDonationExpiryTime(), -1);

    // The joined clan is cached even though its list has member 21 and not the player. That gap is
    // what isJoinPending reports.
    ASSERT_TRUE(clans()->joinClan(parse(R"({"id":7,"members":[{"id":21}]})")));
    EXPECT_TRUE(clans()->isJoinPending()) << "not yet a member";
    clans()->purge();
    EXPECT_EQ(clans()->getClanId(), -1);
    EXPECT_FALSE(clans()->isValidClanDetail(Flag::ownClan));
}

// factionsInfo decides whether a message is read at all. Its entries are the blue wins, the red
// wins and a time, here one too large for 32 bits.
TEST_F(ClanSystemTest, MapInfoNeedsTheFactionStandings) {
    const std::string full =
        R"({"factionsInfo":[3,4,9000000000],"warStatus":1,"rewards":[0,2],"donateType":[1,4],"xpRatio":25})";
    ASSERT_TRUE(clans()->initClanMapInfo(parse(full)));
    EXPECT_EQ(clans()->getBlueFactionWin(), 3);
    EXPECT_EQ(clans()->getRedFactionWin(), 4);
    EXPECT_EQ(clans()->getFactionTime(), 9000000000);
    EXPECT_TRUE(clans()->getWarStatus());
    EXPECT_EQ(clans()->getRewards(), (std::vector<int>{0, 2}));
    EXPECT_EQ(clans()->getDonateType(),
              (std::vector<CardRarity>{CardRarity::Common, CardRarity::Epic}));
    // Without factionsInfo the values beside it are ignored as well: the war status stays true and
    // the ratio stays 25 instead of becoming 0.
    EXPECT_FALSE(clans()->initClanMapInfo(parse(R"({"warStatus":2,"xpRatio":0})")));
    EXPECT_TRUE(clans()->getWarStatus()) << "nothing read without the standings";
    EXPECT_EQ(clans()->getXpRatio(), 25);
    // An empty list is enough for the message to be read. A warStatus of 2 then turns the flag
    // off, where 1 had turned it on.
    ASSERT_TRUE(clans()->initClanMapInfo(parse(R"({"factionsInfo":[],"warStatus":2})")));
    EXPECT_FALSE(clans()->getWarStatus());
    // The first call clears index 1 of {0, 2}. The second names index 5, past the end, and changes
    // nothing. Both return 2, as many entries as the list holds.
    EXPECT_EQ(clans()->resetRewardById(1, 0), 2u);
    EXPECT_EQ(clans()->resetRewardById(5, 1), 2u);
    EXPECT_EQ(clans()->getRewards(), (std::vector<int>{0, 0}));
}

TEST_F(ClanSystemTest, TotemsNeedFourNumbersAndTheFifthIsOptional) {
    struct Case {
        const char* totems;
        GDClanSystem::Totems after;
    };
    // The cases build on each other and must keep their order. A list that is too short or has a
    // text among its first four entries changes nothing, and the last case keeps the fifth value 5
    // left by the case before it.
    const Case cases[] = {
        {"[1,2,3]", {0, 0, 0, 0, 0}},
        {"[1,2,3,\"4\"]", {0, 0, 0, 0, 0}},
        {"[1,2,3,4,5]", {1, 2, 3, 4, 5}},
        {"[6,7,8,9]", {6, 7, 8, 9, 5}},
    };
    for (const Case& c : cases) {
        clans()->setTotemOwnership(parse(std::string(R"({"totemOwnership":)") + c.totems + "}"));
        EXPECT_EQ(clans()->getTotems(), c.after) << c.totems;
    }
}

// Three outcomes have to be told apart in the second totem slot: the defender's id when an own
// member beats a member of the opponent, -1 when one of the two is on the wrong side, and 0 when
// the slot is not touched. The fight itself is listed in each case, whatever happens to the totem.
TEST_F(ClanSystemTest, AWarFightFromTheSocketMarksTheDefendersTotemOnlyWhenAllHolds) {
    struct Case {
        const char* what;
        std::string attacker;
        std::string defender;
        const char* totem;
        bool war;
        int64_t holder;
    };
    const Case cases[] = {
        {"ours beat theirs with the totem", "21", "31", R"("hasTotem":true,"visibleTotem":true)",
         true, 31},
        {"the attacker is not ours", "31", "32", R"("hasTotem":true,"visibleTotem":true)", true,
         -1},
        {"the defender is not theirs", "21", "22", R"("hasTotem":true,"visibleTotem":true)", true,
         -1},
        {"the totem not visible", "21", "31", R"("hasTotem":true,"visibleTotem":false)", true, 0},
        {"no totem", "21", "31", R"("hasTotem":false,"visibleTotem":true)", true, 0},
        {"no war cached", "21", "31", R"("hasTotem":true,"visibleTotem":true)", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Totems and the fight list would otherwise carry over. The expected 0 and the list size
        // of 1 both depend on an empty start, and the last case needs the clans gone too.
        clans()->purge();
        if (c.war) {
            cacheWar();
        }
        ASSERT_TRUE(clans()->setWarMapDataSocket(parse(R"({"playerId":)" + c.attacker +
                                                       R"(,"oppnentPlayerId":)" + c.defender +
                                                       R"(,"win":true,)" + c.totem + "}")));
        EXPECT_EQ(clans()->getTotems()[1], c.holder);
        EXPECT_EQ(clans()->getClanWarFightList().size(), 1u);
    }
}

TEST_F(ClanSystemTest, TheWarMapNeedsTheOpponent) {
    cacheWar();
    // The call fails for want of opponentClan, yet the own clan's new name has already been
    // applied. A false result therefore does not mean that nothing changed.
    EXPECT_FALSE(clans()->setWarMapData(parse(R"({"myClan":{"id":5,"name":"Us"}})")));
    EXPECT_EQ(clans()->getClanDetail(Flag::ownClan)->getData()->name, "Us");
    // Opponent 16 takes the place of the cached 6. Of the two fights, the one without a second
    // player is skipped, which leaves one.
    ASSERT_TRUE(clans()->setWarMapData(parse(
        R"({"opponentClan":{"id":16,"name":"Them"},"totemOwnership":[1,2,3,4],
            "warTimes":[1,2,3],"fights":[{"firstPlayerId":1,"secondPlayerId":2},{"firstPlayerId":1}]})")));
    EXPECT_EQ(clans()->getClanDetail(Flag::warOpponent)->getData()->id, 16);
    EXPECT_EQ(clans()->getTotems()[3], 4);
    EXPECT_EQ(clans()->getClanWarFightList().size(), 1u);
    // The own clan was cached without war times, so there are no slots to write the three values
    // into.
    EXPECT_TRUE(clans()->getClanDetail(Flag::ownClan)->getData()->warTimes.empty())
        << "war times only overwrite";
}

// The player is barred by a history of 4 or 5, by two lost fights, or by having beaten this
// opponent before. In the fights, status 1 is a win and 2 a loss for the first player.
TEST_F(ClanSystemTest, TheNextFightIsValidUntilTheWarIsDoneForThePlayer) {
    struct Case {
        const char* what;
        int history;
        std::string fights;
        int64_t opponent;
        bool valid;
    };
    const auto fight = [](const std::string& first, int second, int status) {
        return R"({"firstPlayerId":)" + first + R"(,"secondPlayerId":)" + std::to_string(second) +
               R"(,"status":)" + std::to_string(status) + "}";
    };
    // One loss against 31 still allows a rematch with 31. Two losses end the war for the player
    // even against 33, who was never fought, while the same two losses by member 21 do not count.
    // A win over 7 closes 7 but leaves 8 open.
    const Case cases[] = {
        {"a fresh war", 0, "", 31, true},
        {"history 4", 4, "", 31, false},
        {"history 5", 5, "", 31, false},
        {"one loss", 0, fight(kMe, 31, 2), 31, true},
        {"two losses", 0, fight(kMe, 31, 2) + "," + fight(kMe, 32, 2), 33, false},
        {"another's losses", 0, fight("21", 31, 2) + "," + fight("21", 32, 2), 31, true},
        {"a beaten opponent", 0, fight(kMe, 7, 1), 7, false},
        {"another opponent", 0, fight(kMe, 7, 1), 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clans()->purge();
        // The history is part of the player's entry in the own clan, so the clan has to be cached
        // again for each case, after the purge.
        cacheWar(c.history);
        ASSERT_TRUE(clans()->resetClanWarFightList(parse(R"({"fights":[)" + c.fights + "]}")));
        EXPECT_EQ(clans()->isNextFightValid(c.opponent), c.valid);
    }
}

// The tables are filled through the core hooks and read from the clan system directly, then the
// service and map hooks are checked against the same state.
TEST_F(ClanSystemTest, LevelAndDonationTablesAndTheHooks) {
    // This connects the hooks to the clan system and has to come before the first call through
    // them.
    Galdora::ClanServices::install();
    Galdora::CoreHooks& core = Galdora::CoreHooks::get();
    // A row whose value is not a number is skipped without spoiling the others, and a level
    // without a row gives 0.
    core.initClanLevelXp(parse(R"({"1":100,"2":250,"x":"no"})"));
    EXPECT_EQ(clans()->getClanLevelXp(2), 250);
    EXPECT_EQ(clans()->getClanLevelXp(3), 0);
    // Rows are keyed by the number of the rarity, 1 for Common and 4 for Epic, and the second
    // argument of the getter is the index within the row. A row that is not a list reads as 0.
    core.initClanDonationDetail(parse(R"({"clanDonation":{"1":[10,20],"4":[2],"8":"x"}})"));
    EXPECT_EQ(clans()->getClanDonationDetail(CardRarity::Common, 1), 20);
    EXPECT_EQ(clans()->getClanDonationDetail(CardRarity::Epic, 0), 2);
    EXPECT_EQ(clans()->getClanDonationDetail(CardRarity::Epic, 1), 0) << "past the row";
    EXPECT_EQ(clans()->getClanDonationDetail(CardRarity::Legendary, 0), 0);
    EXPECT_FALSE(clans()->initClanDonationDetail(parse(R"({"other":1})")));
    EXPECT_EQ(clans()->getClanDonationDetail(CardRarity::Common, 0), 10) << "kept";

    Galdora::ServiceHooks& hooks = Galdora::ServiceHooks::get();
    hooks.setClanId(5);
    auto& map = Galdora::MapHooks::get();
    EXPECT_EQ(map.clanId(), 5);
    // The id alone does not give a war phase; the clan's record with its times must be cached as
    // well.
    EXPECT_EQ(map.ownClanWarStatus(), 0) << "no own clan held";
    const int64_t now = social_test::kNow;
    // One end time is five seconds past and the other five seconds ahead, which puts the clan in
    // phase 2.
    ASSERT_TRUE(clans()->setClanDetail(parse(R"({"id":5,"warTimes":[)" + std::to_string(now - 5) +
                                             "," + std::to_string(now + 5) + "]}"),
                                       Flag::ownClan));
    EXPECT_EQ(map.ownClanWarStatus(), 2);
    clans()->initClanMapInfo(parse(R"({"factionsInfo":[1],"donateType":[2,8]})"));
    EXPECT_EQ(hooks.clanDonateTypes(), (std::vector<int>{2, 8}));
    // The purge through the hook clears the id and also the level table, so the tables have to be
    // loaded again afterwards.
    hooks.purgeClan();
    EXPECT_EQ(map.clanId(), -1);
    EXPECT_EQ(clans()->getClanLevelXp(2), 0);
}

}  // namespace
