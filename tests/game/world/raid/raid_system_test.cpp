/*
 * Checks the raid model: reading the begin reply, walking through the guardians, adding up their
 * points and choosing the boss stage from the sum. The model is one shared instance, so the
 * fixture destroys it before and after each test. A test loads a reply with init, makes a guardian
 * current with getFirstRooster or getNextRooster, and only then adds that guardian's points. The
 * raid id stands apart from this and comes from the live event.
 */
#include "game/world/raid/raid_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/roosters/roosters_test.h"
#include "game/shop/live_ops_system.h"

namespace {

using Galdora::RaidSystem;

// A guardian record as the rooster reader takes it.
std::string guardian(int id) {
    return R"({"roosterRace": 1, "id": )" + std::to_string(id) +
           R"(, "name": "Guard", "levelInfo": [1, 0], "stats": [50, 5, 5, 5],)"
           R"( "equipment": [0, 0, 0, 0, 0, 0]})";
}

class RaidSystemTest : public roosters_test::RoostersTest {
  protected:
    void SetUp() override {
        RoostersTest::SetUp();
        loadCatalogue();
        RaidSystem::destroyInstance();
    }
    void TearDown() override {
        RaidSystem::destroyInstance();
        // The last test puts a raid event into this shared system; left there, it would make the
        // -1 expected without an event depend on the order of the tests.
        Galdora::LiveOpsSystem::destroyInstance();
        RoostersTest::TearDown();
    }
    static RaidSystem* raid() { return RaidSystem::getInstance(); }
    // A begin reply with three guardians worth 20 points each and the given limits.
    static bool begin(const std::string& limits) {
        // `limits` is a bare member list, joined with a comma only when non-empty. The text in
        // maxCombo is deliberately of the wrong type: it reads as 0 and does not reject the reply.
        return raid()->init(parse(R"({"opponentRoosters": [)" + guardian(1) + ", " + guardian(2) +
                                  ", " + guardian(3) +
                                  R"(], "pointOpponentRoosters": [20, 20, 20], "bossId": 2,)"
                                  R"( "maxCombo": "x", "backgroundTypeId": 4)" +
                                  (limits.empty() ? "" : ", " + limits) + "}"));
    }
};

TEST_F(RaidSystemTest, GuardiansComeInOrderAndTheirPointsRaiseTheKillLevel) {
    ASSERT_TRUE(begin(""));
    EXPECT_EQ(raid()->getBossId(), 2);
    EXPECT_EQ(raid()->getMaxCombo(), 0);
    EXPECT_EQ(raid()->getBackgroundTypeId(), 4);
    std::vector<int64_t> ids;
    for (const Galdora::RoosterData* next = raid()->getFirstRooster(); next;
         next = raid()->getNextRooster()) {
        ids.push_back(next->getId());
        // The id was added just above, so this expects true as soon as the third guardian is
        // current, before its points are counted. Three times 20 then gives the kill level 60.
        EXPECT_EQ(raid()->isGuardiansFinished(), ids.size() == 3);
        raid()->addCurrentRoosterScoreToTotal();
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(raid()->getKillLevel(), 60);
    // Without limits the boss stage stays 0.
    EXPECT_EQ(raid()->getRaidStateForBoss(), 0);
    EXPECT_EQ(raid()->getBossHitTime(), 0);
}

TEST_F(RaidSystemTest, TheKillLevelChoosesTheBossStageAndItsHitTime) {
    struct Case {
        int killLevel;
        int stage;
        int hitTime;
    };
    for (const Case& c :
         std::vector<Case>{{34, 0, 0}, {35, 1, 2}, {70, 2, 3}, {100, 3, 4}, {500, 3, 4}}) {
        SCOPED_TRACE(c.killLevel);
        // The same instance is loaded again for each case, so init has to clear the kill level. If
        // it kept adding, the third case would stand at 34 + 35 + 70 = 139 and give stage 3
        // instead of 2.
        ASSERT_TRUE(raid()->init(
            parse(R"({"opponentRoosters": [)" + guardian(1) + R"(], "pointOpponentRoosters": [)" +
                  std::to_string(c.killLevel) +
                  R"(], "limitLevels": {"1": [35, 2], "2": [70, 3], "3": [100, 4]}})")));
        raid()->getFirstRooster();
        raid()->addCurrentRoosterScoreToTotal();
        EXPECT_EQ(raid()->getRaidStateForBoss(), c.stage);
        EXPECT_EQ(raid()->getBossHitTime(), c.hitTime);
    }
    // The index counts from 0, so 2 is the bound of the third stage, and an index past the end
    // gives -1.
    EXPECT_EQ(raid()->getRaidBoundByIndex(2), 100);
    EXPECT_EQ(raid()->getRaidBoundByIndex(3), -1);
}

TEST_F(RaidSystemTest, RepliesThatCannotBeReadLeaveAnEmptyModel) {
    // A one-item limit is skipped: fewer than three stages, so the stage stays 0.
    ASSERT_TRUE(begin(R"("limitLevels": {"1": [35], "2": [70, 3], "3": [100, 4]})"));
    // The skipped limit leaves no gap: the bound 70 moves up to index 0.
    EXPECT_EQ(raid()->getRaidBoundByIndex(0), 70);
    EXPECT_EQ(raid()->getRaidStateForBoss(), 0);
    // The load above succeeded, so these checks also show that a failed init drops the old
    // guardians and bounds. A limit that is too short is merely skipped, but one with a mistyped
    // item rejects the whole reply.
    for (
        const char* reply :
        {R"({"pointOpponentRoosters": []})", R"({"opponentRoosters": []})",
         R"({"opponentRoosters": [], "pointOpponentRoosters": [], "limitLevels": {"1": [35, "a"]}})",
         "[]"}) {
        SCOPED_TRACE(reply);
        EXPECT_FALSE(raid()->init(parse(reply)));
        EXPECT_EQ(raid()->getFirstRooster(), nullptr);
        EXPECT_EQ(raid()->getRaidBoundByIndex(0), -1);
    }
}

TEST_F(RaidSystemTest, TheRaidIdIsTheValueOfTheRunningRaidEvent) {
    // Without a raid event the id is -1, and no reply has to be loaded for the question.
    EXPECT_EQ(RaidSystem::getRaidID(), -1);
    auto* liveOps = Galdora::LiveOpsSystem::getInstance();
    ASSERT_TRUE(liveOps->setLiveOpsData(Galdora::LiveOpsType::Raid, 7, kNow - 10, kNow + 100));
    liveOps->oneSecondUpdate(1);
    EXPECT_EQ(RaidSystem::getRaidID(), 7);
}

}  // namespace
