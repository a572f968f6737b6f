/*
 * Builds the JSON body that reports a finished fight and compares it, as text, with what is
 * expected for the fight kinds that have a commit call. The fixture prepares two sides, their item
 * uses and a log, and ties them together in one state that points at them. A test changes the
 * state or the log and calls body(), which builds a new document from their current content each
 * time. Since text is compared, the order of the keys counts too.
 */
#include "game/fight/rules/fight_commit_body.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/clock.h"
#include "fight_test.h"
#include "game/core/screens/screen_test.h"
#include "game/fight/rules/fight_rules.h"

namespace {

using Galdora::FightAnalytics;
using Galdora::FightAnalyticsType;
using Galdora::FightCommitBody;
using Galdora::FightCommitState;
using Galdora::FightRules;
using Galdora::FightSide;
using Galdora::GameType;

// Eight nulls: the unused list entries of a closing step.
const std::string kNoValues = "null,null,null,null,null,null,null,null";

// A scripted end of fight: the player (slot 0 the helmet, slot 3 the second-level sword, slot 4
// the axe never used, slot 5 the healing potion that became drawable and was drunk once) won
// with 42 HP against an opponent whose bomb was drawable but never thrown.
class FightCommitBodyTest : public fight_test::FightTest {
  protected:
    void SetUp() override {
        FightTest::SetUp();
        playerRooster = rooster(1, 7, "[100, 10, 12, 10]", "[101, 0, 0, 213, 212, 301]");
        opponentRooster = rooster(2, 6, "[90, 8, 10, 12]", "[0, 102, 0, 211, 0, 303]", 4000000002);
        player = FightRules::makeSide(playerRooster.get(), false, true, params());
        player.hp = 42;
        // The healing potion is reported only because it is unlocked here; a use recorded without
        // this step is dropped, as the test of the undrawn consumable shows.
        ASSERT_TRUE(FightRules::unlockConsumable(player));
        // Uses are kept by item id. The axe has no entry and is reported with 0, while the helmet
        // has none either but is reported with 1.
        player.itemUses = {{213, 2}, {301, 1}};
        opponent = FightRules::makeSide(opponentRooster.get(), true, true, params());
        opponent.itemUses = {{211, 1}};

        // Too large for 32 bits, so a fight id cut short on its way into the body would show.
        state.fightId = 9000000000;
        state.won = true;
        // The state holds pointers to the fixture's members, so later changes to the sides or the
        // log reach the next body without setting them again.
        state.player = &player;
        state.opponent = &opponent;
        state.dungeonId = 17;
        state.statistics = {1, 2, 3, 4, 5, 6, 7};
        state.backgroundType = 3;
        state.fightVariety = 1;
        state.log = &log;
    }

    std::string body() const {
        rapidjson::Document document;
        FightCommitBody::build(state, document);
        return screen_test::jsonText(document);
    }

    std::unique_ptr<Galdora::RoosterData> playerRooster;
    std::unique_ptr<Galdora::RoosterData> opponentRooster;
    FightSide player;
    FightSide opponent;
    FightAnalytics log;
    FightCommitState state;
};

TEST_F(FightCommitBodyTest, BodyOfEachCommittedKind) {
    // The sword goes in as 213 but is reported under 211, while the axe keeps 212. Empty slots
    // stay in place as [0,0], so an entry's position always tells its slot.
    const std::string items = R"({"playerItems":[[101,1],[0,0],[0,0],[211,2],[212,0],[301,1]],)"
                              R"("opponentItems":[[0,0],[102,1],[0,0],[211,1],[0,0],[303,0]],)"
                              R"("fightId":9000000000,"winner":true,"roosterId":3000000001,)";
    const std::string rest = R"("fightInfo":[1,2,3,4,5,6,7],"BackgroundType":3,"FightVariety":1,)"
                             R"("PlayerRemainingHp":42})";
    struct Row {
        GameType type;
        const char* api;
        std::string body;
    };
    const std::vector<Row> rows = {
        {GameType::Arena, "fight_arena_commit", items + rest},
        {GameType::Campaign, "fight_camp_commit", items + R"("robotRoosterId":4000000002,)" + rest},
        {GameType::Clan, "gdfight_clan_commit", items + rest},
        {GameType::Dungeon, "fight_dungeon_commit", items + R"("dungeonId":17,)" + rest},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.api);
        state.gameType = row.type;
        ASSERT_NE(FightCommitBody::getApiName(row.type), nullptr);
        EXPECT_STREQ(FightCommitBody::getApiName(row.type), row.api);
        EXPECT_EQ(body(), row.body);
    }
    // These kinds have no commit call, which shows as a null name, so a caller has to test the
    // name before using it.
    for (GameType other : {GameType::Revenge, GameType::Friend, GameType::League,
                           GameType::Leaderboard, GameType::Replay, GameType::Tournament,
                           GameType::Online, GameType::PatternTraining, GameType::Raid}) {
        EXPECT_EQ(FightCommitBody::getApiName(other), nullptr) << static_cast<int>(other);
    }
}

TEST_F(FightCommitBodyTest, ConsumableThatNeverJoinedTheDrawReportsNothing) {
    const auto carrier = rooster(1, 7, "[100, 10, 12, 10]", "[0, 0, 0, 0, 0, 301]");
    FightSide side = FightRules::makeSide(carrier.get(), false, true, params());
    side.itemUses = {{301, 1}};
    for (const auto& [id, uses] : FightCommitBody::getItemUses(side)) {
        EXPECT_EQ(id, 0);
        EXPECT_EQ(uses, 0);
    }
}

TEST_F(FightCommitBodyTest, PatternVarietiesSendTheLogClosedOnce) {
    log.fightStartEvent();
    log.addFightStep(FightAnalyticsType::Pattern, -1, 211, {100, 50, 0}, true);
    log.addComboStart(true);
    log.addComboStart(true);
    log.addComboStart(false);
    log.addComboStreak(3, true);
    log.addComboStreak(2, true);
    log.addComboStreak(4, false);
    // The first end fixes the duration at 75 seconds. The second comes 30 seconds later and must
    // neither raise it to 105 nor add the closing steps again: one pattern step and five closing
    // ones make 6.
    engine::Clock::advanceSeconds(75);
    log.fightEndEvent();
    engine::Clock::advanceSeconds(30);
    log.fightEndEvent();
    EXPECT_EQ(log.getDuration(), 75);
    ASSERT_EQ(log.getSteps().size(), 6u);

    state.fightVariety = 3;
    const std::string text = body();
    // Each row has twelve entries and ends with 1 or 0 for the side. The streak rows keep the
    // longest run, 3 out of 3 and 2, and the last two rows count the combo starts, 2 and 1.
    const std::string expected = R"("PlayerRemainingHp":42,"weaponUsage":[)"
                                 "[0,211,null,100,50,0,null,null,null,null,null,1],"
                                 "[3,null,75," +
                                 kNoValues + ",0]," + "[4,null,3," + kNoValues + ",1]," +
                                 "[4,null,4," + kNoValues + ",0]," + "[1,null,2," + kNoValues +
                                 ",1]," + "[1,null,1," + kNoValues + ",0]]}";
    // Checked first because a shorter text would make the subtraction below wrap around to a huge
    // unsigned position.
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);

    // The log is still full here, so its absence from the body depends on the variety alone.
    for (int variety : {0, 1}) {
        state.fightVariety = variety;
        EXPECT_EQ(body().find("weaponUsage"), std::string::npos) << variety;
    }
}

}  // namespace
