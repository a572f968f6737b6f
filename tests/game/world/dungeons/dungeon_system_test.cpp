/*
 * Checks how dungeon lists and player records are read from JSON, and how registering, leaving and
 * commit replies change them. Two tests parse the data types directly; the others feed JSON to the
 * DungeonSystem singleton, choose a current dungeon and read back levels, statuses or event
 * tokens. The system and the attribution service keep their state between calls, so the fixture
 * destroys both around each test. In the JSON, record status 1 is completed, 2 in progress and 3
 * stopped; dungeon type 2 is the special one.
 */
#include <gtest/gtest.h>

#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/shop/shop_test.h"
#include "game/world/dungeons/dungeon_system.h"

namespace {

using Galdora::AnalyticsWrapper;
using Galdora::AttributionService;
using Galdora::DungeoneData;
using Galdora::DungeonSystem;
using Galdora::LiveOpsType;
using Galdora::PlayerDungeonStatus;
using Galdora::UserDungeonData;

// A "dungeons" element with the required members and the given extra ones.
std::string dungeonJson(int id, int type, int64_t start, int64_t end,
                        const std::string& extra = "") {
    // `extra` is spliced in before the closing brace, so it must be bare members without outer
    // braces or a leading comma. The fixed enterCost of 15 is what the retry cost expectations are
    // computed from.
    return R"({"name": "Crypt )" + std::to_string(id) + R"(", "id": )" + std::to_string(id) +
           R"(, "startDate": )" + std::to_string(start) + R"(, "endTime": )" + std::to_string(end) +
           R"(, "type": )" + std::to_string(type) +
           R"(, "difficulty": 2, "levels": 5, "enterCost": 15)" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// retryCount is fixed at 1 rather than 0, which lets a test see that registering resets it.
std::string recordJson(int dungeonId, int status, int level) {
    return R"({"dungeonId": )" + std::to_string(dungeonId) + R"(, "retryCount": 1, "status": )" +
           std::to_string(status) + R"(, "level": )" + std::to_string(level) + "}";
}

// Wraps the singleton and its JSON input so that a test can pass plain lists of elements. The
// helpers are static because the state they touch lives in the singletons, not in the fixture.
class DungeonSystemTest : public shop_test::ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        DungeonSystem::destroyInstance();
        AttributionService::destroyInstance();
        AttributionService::getInstance()->start();
        // Completion events are looked up here by name; the two distinct tokens let a test tell a
        // general completion ("dg") from a special one ("ds").
        AnalyticsWrapper::eventTokenTable = {{DungeonSystem::kCompleteGeneralEvent, "dg"},
                                             {DungeonSystem::kCompleteSpecialEvent, "ds"}};
    }
    void TearDown() override {
        DungeonSystem::destroyInstance();
        AttributionService::destroyInstance();
        AnalyticsWrapper::reset();
        ShopTest::TearDown();
    }
    static DungeonSystem* dungeons() { return DungeonSystem::getInstance(); }

    // Returns what the system's own initData returns, so a test can assert on it. An empty vector
    // still yields a valid, empty "dungeons" array, which is not the same input as a missing one.
    static bool initData(const std::vector<std::string>& elements) {
        std::string list;
        for (const auto& element : elements) {
            list += (list.empty() ? "" : ", ") + element;
        }
        return dungeons()->initData(parse(R"({"dungeons": [)" + list + "]}"));
    }
    static bool initRecords(const std::vector<std::string>& elements) {
        std::string list;
        for (const auto& element : elements) {
            list += (list.empty() ? "" : ", ") + element;
        }
        return dungeons()->initUserData(parse(R"({"playerDungeons": [)" + list + "]}"));
    }
    // Parses one dungeon of id 3 and type 1. The check is EXPECT and not ASSERT because a fatal
    // assertion cannot be used in a function that returns a value; after a failure the caller
    // still gets the dungeon as far as it was filled.
    static DungeoneData readDungeon(const std::string& extra) {
        DungeoneData dungeon;
        EXPECT_TRUE(dungeon.init(parse(dungeonJson(3, 1, 0, 10, extra))));
        return dungeon;
    }
    // Reduces the recorded events to their tokens, in the order they are held, so one comparison
    // covers both which events went out and how many.
    static std::vector<std::string> sentTokens() {
        std::vector<std::string> tokens;
        for (const auto& event : AttributionService::getInstance()->getEvents()) {
            tokens.push_back(event.token);
        }
        return tokens;
    }
};

// Feeds well-formed and malformed entries together, so the expectations show what is kept, what is
// dropped and how odd reward keys are read.
TEST_F(DungeonSystemTest, ADungeonReadsItsCostsFlagsRewardsAndTiles) {
    const DungeoneData dungeon = readDungeon(
        R"("retryPercentCost": 50,)"
        R"( "dungeonLevelEquipments": [[true, false, true, true, true], [true, true],)"
        R"(   [false, false, false, false, false, true]],)"
        R"( "rewardItems": {"15": [[1203, 2], [77]], "30x": [[5, 1]], "none": [[9]]},)"
        R"( "chestReward": )" +
        chestJson(0, 2, 0,
                  R"("rarityFixed": [0, 3, 1], "gemRange": [5, 10], "goldRange": [0, 0])"));
    EXPECT_EQ(dungeon.retryCost, 8);  // 7.5 rounded up
    // Three rows go in and two stay: the row with only two flags is dropped, while the one with
    // six is kept whole. Later rows move up, so index 1 now holds the six-flag row.
    ASSERT_EQ(dungeon.levelEquipments.size(), 2U);
    EXPECT_EQ(dungeon.getLevelEquipments(0), (std::vector<bool>{true, false, true, true, true}));
    EXPECT_EQ(dungeon.getLevelEquipments(1).size(), 6U);
    EXPECT_TRUE(dungeon.getLevelEquipments(2).empty());
    EXPECT_TRUE(dungeon.getLevelEquipments(-1).empty());
    // Keys are read as leading numbers and come back sorted: "30x" counts as 30 and "none" as 0.
    EXPECT_EQ(dungeon.getRewardsMapKeys(), (std::vector<int>{0, 15, 30}));
    EXPECT_EQ(dungeon.getRewardsByLevel(15),
              (std::vector<DungeoneData::RewardEntry>{{1203, 2}, {77}}));
    // A level between thresholds takes the next one up, so 16 gets the rewards of key 30 and not
    // those of 15.
    EXPECT_EQ(dungeon.getRewardsByLevel(16), (std::vector<DungeoneData::RewardEntry>{{5, 1}}));
    // Past the last threshold the rewards of key 0 answer.
    EXPECT_EQ(dungeon.getRewardsByLevel(31), (std::vector<DungeoneData::RewardEntry>{{9}}));
    // One tile for the gem range plus one for each of the two non-zero rarity counts; the 0 to 0
    // gold range and the zero count add none.
    EXPECT_EQ(dungeon.rewardTileCount, 3);
}

TEST_F(DungeonSystemTest, RequiredMembersAndSaturatedCosts) {
    DungeoneData dungeon;
    // This object has every required member except enterCost, and that alone makes init fail.
    EXPECT_FALSE(dungeon.init(parse(R"({"name": "x", "id": 1, "startDate": 0, "endTime": 0,)"
                                    R"( "type": 1, "difficulty": 1, "levels": 3})")));
    EXPECT_EQ(readDungeon("").retryCost, 0);
    // Level 25 lies past the only threshold, 20, and there is no key 0 to fall back on, so the
    // result is empty.
    EXPECT_TRUE(readDungeon(R"("rewardItems": {"20": [[1]]})").getRewardsByLevel(25).empty());
    DungeoneData huge;
    ASSERT_TRUE(huge.init(
        parse(R"({"name": "x", "id": 1, "startDate": 0, "endTime": 0, "type": 1, "difficulty": 1,)"
              R"( "levels": 3, "enterCost": 2000000000, "retryPercentCost": 900})")));
    // 900 percent of 2000000000 is 18000000000, far above what an int holds, so the cost stops at
    // the maximum instead of wrapping.
    EXPECT_EQ(huge.retryCost, std::numeric_limits<int>::max());

    UserDungeonData record;
    // A record may lack its level, which then reads as 0, but not its status: the second init
    // below fails for that.
    EXPECT_TRUE(record.init(parse(R"({"dungeonId": 4, "retryCount": 0, "status": 2})")));
    EXPECT_EQ(record.level, 0);
    EXPECT_FALSE(record.init(parse(R"({"dungeonId": 4, "retryCount": 0, "level": 2})")));
}

TEST_F(DungeonSystemTest, TheListRegistersTheLatestEndingDungeonAsALiveEventOnce) {
    EXPECT_FALSE(dungeons()->initData(parse(R"({"other": []})")));
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::DungeonEvent), nullptr);

    // The element holding only an id is skipped without failing the list, which leaves three
    // dungeons: 1 and 3 are normal, 2 is special. Dungeons 2 and 3 end at the same moment, so the
    // tie is decided by list order.
    ASSERT_TRUE(initData({dungeonJson(1, 1, kNow - 10, kNow + 100),
                          dungeonJson(2, 2, kNow - 20, kNow + 500), R"({"id": 9})",
                          dungeonJson(3, 1, kNow - 30, kNow + 500)}));
    EXPECT_EQ(dungeons()->getDungeonData().size(), 3U);
    EXPECT_EQ(dungeons()->getNormalDungeonData().size(), 2U);
    EXPECT_EQ(dungeons()->getSpecialDungeonId(), 2);
    const auto* event = liveOps()->getLiveOpsData(LiveOpsType::DungeonEvent);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->start, kNow - 20);  // the first of the two latest
    EXPECT_EQ(event->end, kNow + 500);

    // A reply without the list keeps the one before.
    EXPECT_FALSE(dungeons()->initData(parse(R"({"dungeons": {}})")));
    // An object in place of the array is refused before anything is cleared, so the three dungeons
    // are still there.
    EXPECT_EQ(dungeons()->getDungeonData().size(), 3U);
}

// An in-progress record answers with its level plus one, a stopped record of the current dungeon
// with its own level, and a completed or absent one with -1. The first match in record order wins:
// with running8 in front, current id 5 gets 1 + 1 = 2, although the stopped record for 5 would
// give 4.
TEST_F(DungeonSystemTest, TheNextLevelFollowsTheRecordOrder) {
    struct Case {
        std::vector<std::string> records;
        int currentId;
        int nextLevel;
    };
    const std::string stopped5 = recordJson(5, 3, 4);
    const std::string running8 = recordJson(8, 2, 1);
    for (const Case& c : std::vector<Case>{{{stopped5, running8}, 8, 2},
                                           {{stopped5, running8}, 5, 4},
                                           {{running8, stopped5}, 5, 2},
                                           {{recordJson(5, 1, 5)}, 5, -1},
                                           {{}, 5, -1}}) {
        SCOPED_TRACE(c.currentId);
        ASSERT_TRUE(initRecords(c.records));
        dungeons()->setCurrentId(c.currentId);
        EXPECT_EQ(dungeons()->getCurrentDungeoneLevel(), c.nextLevel);
    }
}

TEST_F(DungeonSystemTest, RegisterAndLeave) {
    ASSERT_TRUE(
        initData({dungeonJson(5, 1, 0, kNow + 100,
                              R"("dungeonLevelEquipments": [[true, true, true, true, true],)"
                              R"( [false, false, false, false, false]])")}));
    ASSERT_TRUE(initRecords({recordJson(5, 3, 4)}));
    // Dungeon 6 is not in the list, so registering fails and no dungeon becomes current.
    EXPECT_FALSE(dungeons()->dungeonRegister(6));
    EXPECT_EQ(dungeons()->getCurrentId(), -1);

    ASSERT_TRUE(dungeons()->dungeonRegister(5));
    // Registering again reuses the stopped record at level 4 instead of adding a second one, and
    // starts it over from level 0.
    ASSERT_EQ(dungeons()->getUserDungeonData().size(), 1U);
    const UserDungeonData record = dungeons()->getUserCurrentDungeoneData();
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(record.retryCount, 0);
    EXPECT_EQ(record.status, PlayerDungeonStatus::InProgress);
    EXPECT_EQ(dungeons()->getCurrentDungeoneLevel(), 1);
    // The next level, 1, serves as the row index, so the all-false second row answers.
    EXPECT_EQ(dungeons()->getCurrentDungeoneLevelEquipments(),
              (std::vector<bool>{false, false, false, false, false}));

    // Leaving needs the current dungeon's id; any other id changes nothing. A successful leave
    // clears the current id but keeps the record, now marked stopped.
    EXPECT_FALSE(dungeons()->dungeonLeave(7));
    EXPECT_EQ(dungeons()->getCurrentId(), 5);
    EXPECT_TRUE(dungeons()->dungeonLeave(5));
    EXPECT_EQ(dungeons()->getCurrentId(), -1);
    EXPECT_EQ(dungeons()->getUserDungeoneStatus(5), PlayerDungeonStatus::Stopped);
}

TEST_F(DungeonSystemTest, ACommitReplyUpdatesItsOwnDungeonAndReportsACompletion) {
    ASSERT_TRUE(initData({dungeonJson(5, 1, 0, 100), dungeonJson(8, 2, 0, 100)}));
    ASSERT_TRUE(initRecords({recordJson(5, 2, 1), recordJson(8, 2, 3)}));
    dungeons()->setCurrentId(8);

    // A reply for dungeon 5 while 8 is current changes only dungeon 5's record.
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"dungeonId": 5, "level": 2, "status": 3})")));
    EXPECT_EQ(dungeons()->getUserDungeoneStatus(5), PlayerDungeonStatus::Stopped);
    EXPECT_EQ(dungeons()->getUserCurrentDungeoneData().level, 3);
    EXPECT_EQ(dungeons()->getCurrentId(), 8);
    EXPECT_TRUE(sentTokens().empty());

    // Without a dungeonId the reply cannot be matched to a record. It still returns true, yet
    // level 9 and the completed status are both ignored, and no event goes out.
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"level": 9, "status": 1})")));
    EXPECT_EQ(dungeons()->getUserCurrentDungeoneData().level, 3);

    // Completing the current dungeon clears the current id and sends one event. Dungeon 8 is of
    // type 2, hence the special token.
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"dungeonId": 8, "level": 5, "status": 1})")));
    EXPECT_EQ(dungeons()->getCurrentId(), -1);
    EXPECT_EQ(dungeons()->getUserDungeoneStatus(8), PlayerDungeonStatus::Completed);
    EXPECT_EQ(sentTokens(), (std::vector<std::string>{"ds"}));
}

TEST_F(DungeonSystemTest, ACommitReplyMissingItsLevelOrStatusKeepsTheKnownOne) {
    ASSERT_TRUE(initData({dungeonJson(5, 1, 0, 100)}));
    ASSERT_TRUE(initRecords({recordJson(5, 2, 4)}));
    dungeons()->setCurrentId(5);
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"dungeonId": 5})")));
    // 1e300 is a valid JSON number that no int can hold, so it is treated like a missing level;
    // the text status in the next reply is treated the same way.
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"dungeonId": 5, "level": 1e300})")));
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"dungeonId": 5, "status": "x"})")));
    EXPECT_EQ(dungeons()->getUserDungeoneStatus(5), PlayerDungeonStatus::InProgress);
    EXPECT_EQ(dungeons()->getUserCurrentDungeoneData().level, 4);
    EXPECT_EQ(dungeons()->getCurrentDungeoneLevel(), 5);

    // The last level there is: the next one saturates instead of overflowing.
    EXPECT_TRUE(dungeons()->updateUserData(parse(R"({"dungeonId": 5, "level": 2147483647})")));
    EXPECT_EQ(dungeons()->getCurrentDungeoneLevel(), 2147483647);
}

}  // namespace
