/*
 * Checks which cards the live events popup shows and what a touch on a card leads to: another
 * screen, an unlock error or a raid leaderboard request. Each test sets the held events through
 * liveOps(), opens the popup and hands the touch straight to the popup's callback. The outcome is
 * then read from the opened screens, the shown errors, the sent requests and whether the popup is
 * still shown.
 */
#include "game/shop/claims/live_ops_popup.h"

#include <string>
#include <vector>

#include "claims_test.h"

namespace {

using claims_test::Reply;
using claims_test::Type;
using Galdora::LiveOpsPopup;
using Galdora::LiveOpsType;

class LiveOpsPopupTest : public claims_test::ClaimsTest {
  protected:
    // Every type from 1 to 9 held, running for another hour.
    static void holdEveryEvent() {
        for (int type = 1; type <= 9; ++type) {
            // The id 10 given to each event comes back in the raid tests as the last part of
            // /raid/leaderboard/10.
            liveOps()->setLiveOpsData(static_cast<LiveOpsType>(type), 10, kNow - 60, kNow + 3600);
        }
    }
    // A failed push is only recorded and the pointer is returned anyway, so each test asserts that
    // it is not null before using it.
    LiveOpsPopup* open() {
        LiveOpsPopup* popup = LiveOpsPopup::create(screen);
        EXPECT_TRUE(push(popup));
        return popup;
    }
    // The ASSERT leaves this helper but not the calling test. The 30 frames give the popup time to
    // react before the caller looks at the result.
    void touchCard(LiveOpsPopup* popup, LiveOpsType type) {
        engine::ui::Button* card = popup->getCard(type);
        ASSERT_NE(card, nullptr);
        popup->liveOpsButtonCallback(card, engine::ui::Widget::TouchEventType::ENDED);
        frames.runFrames(30);
    }
};

TEST_F(LiveOpsPopupTest, OneCardPerHeldEventInTypeOrder) {
    // The ids 20 and 30 differ from the card tags 2 and 3 expected below, so a tag does not carry
    // the event's id.
    liveOps()->setLiveOpsData(LiveOpsType::ChestOpeningTime, 20, kNow - 60, kNow + 3600);
    liveOps()->setLiveOpsData(LiveOpsType::GymDiscount, 30, kNow - 60, kNow + 3600);
    LiveOpsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    const auto items = popup->getListView()->getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getTag(), 2);
    EXPECT_EQ(items[1]->getTag(), 3);
    // A type that is not held has no card, and getCard answers null for it.
    EXPECT_EQ(popup->getCard(LiveOpsType::ArenaGoldBonus), nullptr);
}

TEST_F(LiveOpsPopupTest, ACardOpensItsScreenByTypeBehindTheBuildingsUnlockLevels) {
    // The player is level 10; arena (0) opens at 1, the gym (12) at 20, the treasury (13) at 5.
    struct Case {
        LiveOpsType type;
        // Unlock levels indexed by building number, so levels[12] = 20 keeps a level 10 player out
        // of the gym.
        std::vector<int> levels;
        const char* opened;  // empty: nothing
        bool stays;
        const char* error;  // empty: none
    };
    const std::vector<int> levels = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 20, 5};
    // Differs from the first list at the gym (1) and the treasury (11). The expected message names
    // level 11, so the dungeon event list is held back by the treasury entry.
    const std::vector<int> highTreasury = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 11};
    // Ends before index 12, so the gym has no level here: the touch opens nothing, shows no error
    // and still closes the popup.
    const std::vector<int> shortList = {1, 1, 1};
    const Case cases[] = {
        {LiveOpsType::ArenaGoldBonus, levels, "fightSceneLoader 1 0", false, ""},
        {LiveOpsType::GymDiscount, levels, "", false, "Reach level 20 to unlock"},
        {LiveOpsType::GymDiscount, shortList, "", false, ""},
        {LiveOpsType::ChestOpeningTime, levels, "chestScene", false, ""},
        {LiveOpsType::CardShopRefresh, levels, "shopItemsScene", false, ""},
        {LiveOpsType::ResourcesOffer, levels, "", false, ""},
        {LiveOpsType::ChestSale, levels, "shopChestsScene", false, ""},
        {LiveOpsType::DungeonEvent, levels, "dungeonScene", false, ""},
        {LiveOpsType::DungeonEventList, highTreasury, "", false, "Reach level 11 to unlock"},
        {LiveOpsType::Raid, levels, "", true, ""},
    };
    holdEveryEvent();
    user()->level = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        openEveryFeature(c.levels);
        // Both lists gather across cases, so they are emptied for each comparison to see its own
        // case alone.
        opened.clear();
        shownErrors.clear();
        LiveOpsPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        touchCard(popup, c.type);
        EXPECT_EQ(opened, std::string(c.opened).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.opened});
        EXPECT_EQ(shownErrors, std::string(c.error).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.error});
        EXPECT_EQ(isShown(popup), c.stays);
        // The raid card leaves its popup up, and it is closed here so that it does not outlive its
        // case.
        if (isShown(popup)) {
            popup->pop();
            frames.runFrames(2);
        }
    }
}

TEST_F(LiveOpsPopupTest, TheGymOpensOverThePopupWhichStays) {
    holdEveryEvent();
    // Level 25 passes the gym's 20, so the training screen opens. Unlike the refused gym touch
    // above, this one keeps the popup.
    user()->level = 25;
    openEveryFeature({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 20, 5});
    LiveOpsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    touchCard(popup, LiveOpsType::GymDiscount);
    EXPECT_EQ(opened, (std::vector<std::string>{"trainingScene"}));
    EXPECT_TRUE(isShown(popup));
}

TEST_F(LiveOpsPopupTest, TheRaidCardAsksForTheLeaderboardOfTheRunningRaidOnly) {
    holdEveryEvent();
    LiveOpsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // The raid's record is not running before the live events' tick.
    touchCard(popup, LiveOpsType::Raid);
    EXPECT_TRUE(http->sent().empty());

    // This tick sets the raid running; the same popup then reacts to a second touch, without being
    // opened again.
    liveOps()->oneSecondUpdate(0);
    script(Type::GET, "/raid/leaderboard/10",
           Reply::of(200, R"({"msg": "OK", "data": {"players": []}})"));
    touchCard(popup, LiveOpsType::Raid);
    // One entry in total shows that the first touch added nothing. The space at the end separates
    // the path from an empty body.
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{"/raid/leaderboard/10 "}));
    EXPECT_EQ(opened, (std::vector<std::string>{"raidLeaderBoardPopup object value 1"}));
    EXPECT_FALSE(isShown(popup));
}

TEST_F(LiveOpsPopupTest, AFailedLeaderboardShowsTheErrorAndThePopupStays) {
    holdEveryEvent();
    liveOps()->oneSecondUpdate(0);
    script(Type::GET, "/raid/leaderboard/10", Reply::failure("could not connect"));
    LiveOpsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    touchCard(popup, LiveOpsType::Raid);
    // Stops the test on an empty list, where back() would be undefined behaviour.
    ASSERT_FALSE(shownErrors.empty());
    EXPECT_EQ(shownErrors.back(), "ERROR loading Raid leaderBoard");
    EXPECT_TRUE(isShown(popup));
}

}  // namespace
