/*
 * Checks the treasury panel's tabs, its reward rows, claims and badges. Opening a tab requests
 * that tab's inbox, the panel is busy until the reply comes, and the rows are then built over the
 * following frames. Tests therefore script the replies first and run frames before they look at
 * the list. The notification singleton is shared with the panel, which updates its counts from the
 * inbox replies.
 */
#include "game/shop/claims/treasury_panel.h"

#include <string>
#include <vector>

#include "claims_test.h"
#include "game/core/services/notification_system.h"
#include "game/shop/claims/claim_panel.h"

namespace {

using claims_test::Reply;
using claims_test::Type;
using Galdora::NotificationSystem;
using Galdora::TreasuryPanel;

// Reward 11 has gold, gems and an English title. Reward 12 has zero gold and a title in "fa"
// alone, which covers the skipped amount and the missing title.
const char* const kTourInbox =
    R"({"msg": "OK", "Data": [{"Id": 11, "Gold": 100, "Gem": 5, "Title": {"en": "Spring cup"}},)"
    R"( {"Id": 12, "Gold": 0, "Gem": 9, "Title": {"fa": "jam"}}]})";

class TreasuryPanelTest : public claims_test::ClaimsTest {
  protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        // Count 3 belongs to the clan war tab. Starting it at 4 lets the tests tell an untouched
        // count from one that a reload has set.
        NotificationSystem::getInstance()->setClanNotificationCount(3, 4);
    }
    void TearDown() override {
        NotificationSystem::getInstance()->purge();
        ClaimsTest::TearDown();
    }
    TreasuryPanel* open(Galdora::TreasuryTab tab) {
        TreasuryPanel* panel = TreasuryPanel::create(tab);
        EXPECT_TRUE(push(panel));
        return panel;
    }
};

TEST_F(TreasuryPanelTest, ABusyPanelIgnoresTabsAndRowsAppearOnePerFrame) {
    // A held reply keeps the request pending, which keeps the panel busy for the tab change below.
    script(Type::POST, "/tournament/inbox", Reply::held());
    TreasuryPanel* panel = open(Galdora::TREASURY_TOURNAMENT);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(sentRequests(),
              (std::vector<std::string>{R"(/tournament/inbox {"token":"token-1"})"}));
    EXPECT_TRUE(panel->isBusy());
    panel->changeTab(Galdora::TREASURY_CLAN_WAR);
    frames.runFrames(2);
    EXPECT_EQ(panel->getShownTab(), Galdora::TREASURY_TOURNAMENT);
    // Still one request: the ignored tab change did not ask for the clan war inbox either.
    EXPECT_EQ(http->sent().size(), 1u);

    http->answerHeld(0, Reply::of(200, kTourInbox));
    // Stops at the frame that builds the first row, so the next frame can be checked for exactly
    // one more. The limit of 10 keeps a panel that builds nothing from looping forever.
    for (int i = 0; i < 10 && panel->getBuiltRows() == 0; ++i) {
        frames.runFrames(1);
    }
    EXPECT_FALSE(panel->isBusy());
    ASSERT_EQ(panel->getTourRewards().size(), 2u);
    EXPECT_EQ(panel->getTourRewards()[0].title, "Spring cup");
    // The title has no "en" text, and the panel gives an empty title rather than the one in the
    // other language.
    EXPECT_EQ(panel->getTourRewards()[1].title, "");
    EXPECT_EQ(NotificationSystem::getInstance()->getGeneralNotificationCount(2), 2);
    EXPECT_TRUE(panel->getTabBadge(Galdora::TREASURY_TOURNAMENT)->isVisible());
    EXPECT_EQ(panel->getBuiltRows(), 1);
    frames.runFrames(1);
    EXPECT_EQ(panel->getBuiltRows(), 2);
    EXPECT_EQ(panel->getListView()->getItems().size(), 2u);
}

TEST_F(TreasuryPanelTest, AClaimShowsTheRewardAndReloadsOnlyItsTab) {
    script(Type::POST, "/tournament/inbox", Reply::of(200, kTourInbox));
    script(Type::POST, "/tournament/claim", Reply::of(200, R"({"msg": "OK", "data": {}})"));
    TreasuryPanel* panel = open(Galdora::TREASURY_TOURNAMENT);
    ASSERT_NE(panel, nullptr);
    // Enough frames for both rows to be built; the second is needed just below.
    frames.runFrames(3);
    const auto buttons =
        engine::NodeQuery::findAllOf<engine::ui::Button>(panel->getListView()->getItems()[1]);
    // The row must hold a single button, or the first one found might not be the claim button.
    ASSERT_EQ(buttons.size(), 1u);
    engine::ui::Button* claimButton = buttons.front();
    panel->claimCallback(claimButton, engine::ui::Widget::TouchEventType::ENDED);
    frames.runFrames(5);
    const std::vector<std::string> sent = sentRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], R"(/tournament/claim {"token":"token-1","rewardId":12})");
    EXPECT_EQ(sent[2], R"(/tournament/inbox {"token":"token-1"})");
    auto* claim = dynamic_cast<Galdora::ClaimPanel*>(panel->getChildren().back());
    ASSERT_NE(claim, nullptr);
    // Reward 12 pays 0 gold and 9 gems, and the zero gets no entry.
    EXPECT_EQ(claim->getEntries().size(), 1u);
    EXPECT_EQ(panel->getShownTab(), Galdora::TREASURY_TOURNAMENT);
    // The count from SetUp is unchanged, so claiming a tournament reward did not reload the clan
    // war inbox.
    EXPECT_EQ(NotificationSystem::getInstance()->getClanNotificationCount(3), 4);
    EXPECT_TRUE(panel->getTabBadge(Galdora::TREASURY_CLAN_WAR)->isVisible());
}

TEST_F(TreasuryPanelTest, ClanEventPlatesSkipZeroAmountsAndAnEmptyInboxShowsThePlaceholder) {
    script(Type::POST, "/clan/event/inbox",
           Reply::of(200, R"({"msg": "OK", "Data": [{"Type": 1, "Id": 3, "Gold": 0, "Gem": 5,)"
                          R"( "Score": 10, "Xp": null}]})"));
    script(Type::POST, "/clan/reward", Reply::of(200, R"({"msg": "OK", "Data": []})"));
    TreasuryPanel* panel = open(Galdora::TREASURY_CLAN_EVENT);
    ASSERT_NE(panel, nullptr);
    frames.runFrames(3);
    ASSERT_EQ(panel->getListView()->getItems().size(), 1u);
    std::vector<float> plates;
    for (const engine::Node* child : panel->getListView()->getItems()[0]->getChildren()) {
        // The plates are the row's sprites on the plate line.
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        // The exact float comparison finds a plate only while the panel places it at this same
        // value; a changed layout would leave the list empty.
        if (sprite && sprite->getPositionY() == 14.7f) {
            plates.push_back(sprite->getPositionX());
        }
    }
    // Gold 0 and Xp null give no plate, leaving gems and score. They stand 60 apart, at 37.37 and
    // 97.37.
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_FLOAT_EQ(plates[0], 37.37f);
    EXPECT_FLOAT_EQ(plates[1], 97.37f);

    panel->changeTab(Galdora::TREASURY_CLAN_WAR);
    frames.runFrames(3);
    EXPECT_FALSE(panel->getTabBadge(Galdora::TREASURY_CLAN_WAR)->isVisible());
    // The empty inbox replaces the starting count of 4 with 0, which also hides the tab's badge.
    EXPECT_EQ(NotificationSystem::getInstance()->getClanNotificationCount(3), 0);
    // The list holds one item even without rewards, and its tag marks it as the placeholder.
    ASSERT_EQ(panel->getListView()->getItems().size(), 1u);
    EXPECT_EQ(panel->getListView()->getItems()[0]->getTag(),
              Galdora::LayerExtension::kEmptyListItemTag);
}

TEST_F(TreasuryPanelTest, AFailedInboxLeavesThePanelUsable) {
    script(Type::POST, "/clan/event/inbox", Reply::failure("could not connect"));
    script(Type::POST, "/clan/reward", Reply::of(200, R"({"msg": "OK", "Data": []})"));
    TreasuryPanel* panel = open(Galdora::TREASURY_CLAN_EVENT);
    ASSERT_NE(panel, nullptr);
    frames.runFrames(5);
    // The failure must end the busy state, since a busy panel ignores changeTab and the switch
    // below would do nothing.
    EXPECT_FALSE(panel->isBusy());
    panel->changeTab(Galdora::TREASURY_CLAN_WAR);
    frames.runFrames(3);
    EXPECT_EQ(panel->getShownTab(), Galdora::TREASURY_CLAN_WAR);
}

}  // namespace
