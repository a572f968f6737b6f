/*
 * Checks how timed events are stored, ticked and described, and how a badge follows one of them.
 * Records enter through a server reply or a local call, at most one for each type, and carry
 * absolute start and end seconds. As the server clock runs, each tick posts the running events,
 * then the ended ones, then a general tick, and ended events are dropped except for the raid. The
 * tests load records first, create a log, run seconds and compare what the log took. The badge
 * tests use the same clock and watch the label, the parent and the finish callback.
 */
#include "game/shop/live_ops_system.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/shop/live_ops_visual_info.h"
#include "game/shop/shop_test.h"

namespace {

using Galdora::LiveOpsSystem;
using Galdora::LiveOpsType;
using Galdora::LiveOpsVisualInfo;

// The clock starts at kNow, 1500000, so a date such as [1500003, 1500005] in a reply means from 3
// to 5 seconds after the start of the test.
class LiveOpsSystemTest : public shop_test::ShopTest {
  protected:
    // The base-info reply with this "liveOpsList".
    static rapidjson::Document replyWith(const std::string& list) {
        // The raw string leaves two objects open, and the last piece closes them: "[]" becomes
        // {"data": {"liveOpsList": []}}.
        return parse(R"({"data": {"liveOpsList": )" + list + "}}");
    }
    // The fixture's events: gym (running), chest time (from the next but one second), chest
    // sale (ending), an ended raid, and elements that are not kept.
    void loadFixture() { liveOps()->init(shopFixture("base_info.json")); }
};

TEST_F(LiveOpsSystemTest, TheFirstUsableRecordOfEachTypeIsKept) {
    loadFixture();
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::GymDiscount)->value, 15);
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::GymDiscount)->title, "Gym");
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::ChestOpeningTime)->title, "");
    // A value below 1 and an element without a date are not kept.
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::ResourcesOffer), nullptr);
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::CardShopRefresh), nullptr);
    // Running now: the gym and the chest sale; the chest time starts later, the raid ended.
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 2);
    // The latest end among the running events: the gym's at +2, a second after the sale's. The
    // chest time lasts longer but does not count before it has started.
    EXPECT_EQ(liveOps()->getTotalEventEndTime(), kNow + 2);
    // A second reply does not replace what is held.
    liveOps()->init(replyWith(R"([{"type": 2, "value": 40, "date": [0, 9999999]},
                                 {"type": 8, "value": 1, "date": [0, 9999999]}])"));
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::GymDiscount)->value, 15);
    EXPECT_NE(liveOps()->getLiveOpsData(LiveOpsType::DungeonEventList), nullptr);
}

TEST_F(LiveOpsSystemTest, MalformedListsAddNothing) {
    // The replies go into the same system one after another, so a record added by one of them
    // would still be there at the later checks.
    for (const char* reply : {R"({})", R"({"data": {}})", R"({"data": {"liveOpsList": {}}})",
                              R"({"data": 4})", R"([1])"}) {
        liveOps()->init(parse(reply));
        EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::GymDiscount), nullptr) << reply;
    }
    // The first two elements have unusable dates and the last two are usable, which shows that a
    // bad element does not stop the reading of those after it.
    liveOps()->init(replyWith(R"([{"type": 2, "value": 5, "date": [1]},
                                 {"type": 3, "value": 5, "date": ["a", "b"]},
                                 {"value": 5, "date": [0, 9999999]},
                                 {"type": 6, "value": 5, "date": [0, 9999999]}])"));
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::GymDiscount), nullptr);
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::ChestOpeningTime), nullptr);
    // A missing type reads -1 and is kept under it.
    EXPECT_NE(liveOps()->getLiveOpsData(LiveOpsType::None), nullptr);
    EXPECT_NE(liveOps()->getLiveOpsData(LiveOpsType::ChestSale), nullptr);
}

TEST_F(LiveOpsSystemTest, EachTickPostsRunningAndEndedEventsThenTheGeneralTick) {
    loadFixture();
    shop_test::LiveOpsLog log;
    runSeconds(1);  // now + 1: the sale's last second has passed
    EXPECT_EQ(log.take(), (std::vector<std::string>{"2:run", "6:end", "100:run"}));
    // The ended event is removed within the tick that posts its end, so a listener that looks it
    // up afterwards finds null.
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::ChestSale), nullptr);
    runSeconds(1);  // now + 2: the gym ends, the chest time starts
    EXPECT_EQ(log.take(), (std::vector<std::string>{"3:run", "2:end", "100:run"}));
    runSeconds(1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"3:run", "100:run"}));
    // The ended raid stays and counts as enabled.
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 2);
    // This is the end of the chest time, which counts now that it runs. The raid's end lies in the
    // past and does not lower it.
    EXPECT_EQ(liveOps()->getTotalEventEndTime(), kNow + 100);
}

TEST_F(LiveOpsSystemTest, ALoneEndedRaidTicksAsEndedAndStays) {
    liveOps()->init(replyWith(R"([{"type": 9, "value": 7, "date": [1400000, 1499999]}])"));
    shop_test::LiveOpsLog log;
    runSeconds(3);
    // The raid posts nothing under its own type. Because a record is held but none is running, the
    // general tick itself is posted as ended.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"100:end", "100:end", "100:end"}));
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 1);
    // The raid's end is behind the clock, so the difference is negative. A type without a record
    // gives -1, so the sign alone does not tell an ended raid from a missing one.
    EXPECT_LT(liveOps()->getEventRemainedTime(LiveOpsType::Raid), 0);
    // The raid does not leave by itself when it ends. Once it is removed by hand nothing is held,
    // and the general tick stops as well.
    EXPECT_TRUE(liveOps()->removeRaidLiveOps());
    runSeconds(1);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(LiveOpsSystemTest, AFutureEventIsHeldSilentlyUntilItsStart) {
    liveOps()->init(replyWith(R"([{"type": 3, "value": 30, "date": [1500003, 1500005]}])"));
    shop_test::LiveOpsLog log;
    runSeconds(2);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 0);
    runSeconds(3);
    // The start second belongs to the event and the end second does not: it runs at +3 and +4 and
    // ends at +5. That last tick has no general post, since no record is left.
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"3:run", "100:run", "3:run", "100:run", "3:end"}));
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::ChestOpeningTime), nullptr);
}

TEST_F(LiveOpsSystemTest, LocalRecordsJoinFromTheNextTick) {
    liveOps()->init(replyWith("[]"));
    EXPECT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::DungeonEvent, 1, kNow - 5, kNow + 50));
    // A type that is already held is refused and its record stays as it was, which is why 50
    // seconds remain below.
    EXPECT_FALSE(liveOps()->setLiveOpsData(LiveOpsType::DungeonEvent, 3, 0, 1));
    // The count is worked out by the tick, so it is still 0 although the event began five seconds
    // ago. The remaining time is read from the record and is right at once.
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 0);
    EXPECT_EQ(liveOps()->getEventRemainedTime(LiveOpsType::DungeonEvent), 50);
    EXPECT_EQ(liveOps()->getEventRemainedTime(LiveOpsType::Raid), -1);
    runSeconds(1);
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 1);
    EXPECT_EQ(liveOps()->getTotalEventEndTime(), kNow + 50);
}

TEST_F(LiveOpsSystemTest, DescriptionsGoThroughTheCheckedFormatter) {
    liveOps()->init(replyWith(R"([{"type": 2, "value": 15, "date": [1496400, 1503600]},
                                 {"type": 3, "value": 30, "date": [1500000, 1500090]},
                                 {"type": 4, "value": 25, "date": [1500000, 1500090]},
                                 {"type": 6, "value": 20, "date": [1500000, 1500090]},
                                 {"type": 5, "value": 20, "date": [1500000, 1500090]}])"));
    // The time is the whole length of the event, not what is left: 1503600 - 1496400 = 7200
    // seconds, or 02:00:00, although only 3600 seconds remain.
    EXPECT_EQ(liveOps()->getEventStringByType(LiveOpsType::GymDiscount),
              "For 02:00:00 the gym costs 15% less");
    EXPECT_EQ(liveOps()->getEventStringByType(LiveOpsType::ChestOpeningTime),
              "For 00:01:30 chests open 30% faster");
    EXPECT_EQ(liveOps()->getEventStringByType(LiveOpsType::CardShopRefresh),
              "The card shop refreshes 25% faster");
    // A table entry whose conversions do not match the values is shown as it stands.
    EXPECT_EQ(liveOps()->getEventStringByType(LiveOpsType::ChestSale), "%d%% off chests for %s");
    EXPECT_EQ(liveOps()->getEventStringByType(LiveOpsType::ResourcesOffer), "");
    EXPECT_EQ(liveOps()->getEventStringByType(LiveOpsType::Raid), "");
    // The name is built from the type's number and needs no held record: no raid is in this reply.
    EXPECT_EQ(LiveOpsSystem::getLiveOpsButtonImageName(LiveOpsType::Raid), "LVO_TYPE_9.png");
    EXPECT_EQ(LiveOpsSystem::getLiveOpsButtonImageName(LiveOpsType::GeneralTick), "");
}

TEST_F(LiveOpsSystemTest, PurgeStopsTheTickAndForgetsEverything) {
    loadFixture();
    liveOps()->purge();
    // Created after the purge, so it can only hold posts that come later.
    shop_test::LiveOpsLog log;
    runSeconds(2);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(liveOps()->getLiveOpsData(LiveOpsType::GymDiscount), nullptr);
    EXPECT_EQ(liveOps()->getTotalEventEndTime(), 0);
}

// --- The badge -------------------------------------------------------------------------------

TEST_F(LiveOpsSystemTest, ABadgeIsMadeOnlyForAHeldType) {
    // Nothing has been loaded yet, so there is no record to show and no badge is made.
    EXPECT_EQ(LiveOpsVisualInfo::create(LiveOpsType::ChestSale), nullptr);
    liveOps()->init(replyWith(R"([{"type": 6, "value": 20, "date": [1499000, 1500003]}])"));
    LiveOpsVisualInfo* badge = LiveOpsVisualInfo::create(LiveOpsType::ChestSale);
    ASSERT_NE(badge, nullptr);
    // The fixture's background is 128 x 80; the labels stand 2 left of its centre.
    EXPECT_EQ(badge->getContentSize(), engine::Size(128, 80));
    EXPECT_EQ(badge->getPercentLabel()->getString(), " 20% ");
    // The badge shows the time left, 1500003 - 1500000 = 3 seconds, unlike the description texts,
    // which show the full length.
    EXPECT_EQ(badge->getTimeLabel()->getString(), " 00:00:03 ");
    EXPECT_EQ(badge->getPercentLabel()->getPosition(), engine::Vec2(62, 0));
    EXPECT_EQ(badge->getTimeLabel()->getPosition(), engine::Vec2(62, -7));
}

TEST_F(LiveOpsSystemTest, TheBadgeCountsDownAndLeavesWhenItsEventEnds) {
    liveOps()->init(replyWith(R"([{"type": 6, "value": 20, "date": [1499000, 1500003]},
                                 {"type": 3, "value": 10, "date": [1499000, 1500001]}])"));
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // The callback refers to this counter, so it is declared before the badge and outlives it.
    int finished = 0;
    // The reference keeps the badge alive after the scene lets go of it, as its parent is read
    // once it has left.
    engine::RefPtr<LiveOpsVisualInfo> badge =
        LiveOpsVisualInfo::create(LiveOpsType::ChestSale, [&finished] { ++finished; });
    ASSERT_NE(badge, nullptr);
    scene->addChild(badge.get());
    runSeconds(1);  // the chest-time event ends; the badge does not follow it
    EXPECT_EQ(badge->getParent(), scene);
    runSeconds(1);
    // Two of the three seconds have passed, so one is left.
    EXPECT_EQ(badge->getTimeLabel()->getString(), " 00:00:01 ");
    EXPECT_EQ(finished, 0);
    runSeconds(1);  // the sale ends
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(badge->getParent(), nullptr);
    // A further tick must not call the callback again, because the badge has already left.
    runSeconds(1);
    EXPECT_EQ(finished, 1);
}

}  // namespace
