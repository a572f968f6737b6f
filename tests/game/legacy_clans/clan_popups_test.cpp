/*
 * Checks three clan dialogs through their public accessors, comparing positions, labels and sizes
 * with worked-out values. The two popups are created and read directly, without being pushed,
 * while the leaderboard is pushed as a screen so that tab changes and injected back keys act on a
 * live node. The tests share the inherited fixture, which supplies the user, the scene and the
 * frame runner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/input_injector.h"
#include "game/core/services/user_system.h"
#include "game/legacy_clans/clan_event_claimed_popup.h"
#include "game/legacy_clans/clan_events_info_popup.h"
#include "game/legacy_clans/clan_leaderboard.h"
#include "game/legacy_clans/legacy_screens_test.h"

namespace {

using Galdora::ClanEventClaimedPopup;
using Galdora::ClanEventsInfoPopup;
using Galdora::ClanLeaderboard;

class ClanPopupsTest : public legacy_clans_test::LegacyScreensTest {};

TEST_F(ClanPopupsTest, TheClaimedRewardsShareTheFrameInWholeColumnsGemsFirst) {
    struct Case {
        int gems;
        int gold;
        std::vector<float> columns;
    };
    // An amount of zero or less gets no column. The n fields that remain sit at multiples of 250 /
    // (n + 1), in whole units: one field at 125, two at 83 and 166.
    for (const Case& c :
         {Case{0, 50, {125}}, Case{3, 50, {83, 166}}, Case{-2, 0, {}}, Case{4, -1, {125}}}) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems, " + std::to_string(c.gold) + " gold");
        // Cleared on each pass, so a flag left by the previous popup cannot satisfy the check.
        // Even the reward without columns has to set it.
        user()->walletChanged = false;
        Galdora::ClanWarReward reward;
        reward.gems = c.gems;
        reward.gold = c.gold;
        engine::RefPtr<ClanEventClaimedPopup> popup = ClanEventClaimedPopup::create(reward);
        ASSERT_NE(popup, nullptr);
        std::vector<float> columns;
        for (const engine::Node* field : popup->getRewardFields()) {
            columns.push_back(field->getPosition().x);
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_TRUE(user()->walletChanged);
    }
    // Each record gives its gems and gold.
    Galdora::TourReward tour;
    tour.gems = 2;
    engine::RefPtr<ClanEventClaimedPopup> popup = ClanEventClaimedPopup::create(tour);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRewardFields().size(), 1u);
}

TEST_F(ClanPopupsTest, TheFirstBandNamesEachRankLaterBandsTheirRange) {
    // The band from 1 to 3 opens into three rows. The reversed band 12 to 11 and the string "x"
    // give no row and do not stop the band after them.
    rapidjson::Document bands = parse(
        R"([[1, 3, 50, 500, 5], [4, 10, 20, 200, 0], [12, 11, 1, 1, 1], "x", [11, 20, 0, 0, 1]])");
    engine::RefPtr<ClanEventsInfoPopup> popup = ClanEventsInfoPopup::create(bands);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRowLabels(), (std::vector<std::string>{"1", "2", "3", "4-10", "11-20"}));
}

TEST_F(ClanPopupsTest, TheLeaderboardSwapsItsTabsAndLeavesOnce) {
    ClanLeaderboard* board = ClanLeaderboard::create();
    ASSERT_TRUE(push(board));
    const engine::Size topRoosters = board->getListView()->getContentSize();
    const auto tabColour = [&](int tab) {
        return board->getTab(tab)->getChildByTag(ClanLeaderboard::kTabBackgroundTag)->getColor();
    };
    EXPECT_EQ(tabColour(0), engine::Color3B::WHITE);
    EXPECT_EQ(tabColour(1), engine::Color3B(140, 140, 140));

    board->changeTab(Galdora::CLAN_LEADERBOARD_TOP_ROOSTERS);
    EXPECT_EQ(board->getListView()->getContentSize(), topRoosters) << "the current tab";

    board->changeTab(Galdora::CLAN_LEADERBOARD_MY_LEAGUE);
    EXPECT_EQ(board->getCurrentTab(), Galdora::CLAN_LEADERBOARD_MY_LEAGUE);
    EXPECT_EQ(tabColour(0), engine::Color3B(140, 140, 140));
    EXPECT_EQ(tabColour(1), engine::Color3B::WHITE);
    EXPECT_FLOAT_EQ(board->getListView()->getContentSize().height, topRoosters.height - (126 - 74));

    engine::InputInjector input;
    // No frames are run between the two presses, so the board gets no time to finish leaving
    // before the second one.
    input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames.runSeconds(2);
    EXPECT_FALSE(isShown(board));
    EXPECT_EQ(screen->getParent(), scene) << "the second press left the screen below alone";
}

}  // namespace
