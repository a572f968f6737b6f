/*
 * Checks the quest panel's list, its claim button and the quest badge. The fixture loads quest
 * definitions and progress, and open() scripts the inbox reply that supplies the completed quests.
 * The tests then compare the panel's entries as text, and one of them follows a claim through the
 * wallet, the reward panel and the reloaded inbox.
 */
#include "game/shop/claims/quest_panel.h"

#include <string>
#include <vector>

#include "claims_test.h"
#include "game/core/services/notification_system.h"
#include "game/shop/claims/claim_panel.h"

namespace {

using claims_test::Reply;
using claims_test::Type;
using Galdora::NotificationSystem;
using Galdora::QuestPanel;

class QuestPanelTest : public claims_test::ClaimsTest {
  protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        // All badges start off, so a badge found on later was switched on by the panel.
        NotificationSystem::getInstance()->initUINotifications(
            parse(R"({"notifications": [false, false, false, false, false]})"));
        // Kind 3 in progress at 42 of [10, 30, 60]; kind 2 at 5 of [10]; kind 5 done (60).
        quests()->initBaseQuests(
            parse(R"({"quests": {"3": [[5, 100, 20], [10, 30, 60]], "2": [[1, 0, 0], [10]],)"
                  R"( "5": [[2], [60]]}})"));
        // Progress goes in after the definitions whose targets it is measured against.
        quests()->updateData(
            parse(R"({"questProgress": {"3": [42, 0], "2": [5, 0], "5": [60, 0]}})"));
    }
    // The notification singleton outlives a single test, so it is purged here, before the base
    // class takes down the rest.
    void TearDown() override {
        NotificationSystem::getInstance()->purge();
        ClaimsTest::TearDown();
    }
    static Galdora::QuestSystem* quests() { return Galdora::QuestSystem::getInstance(); }
    static bool questBadge() {
        return NotificationSystem::getInstance()->getUINotification(
            Galdora::UI_NOTIFICATION_QUESTS);
    }
    QuestPanel* open(Reply inbox) {
        // The reply must be scripted before the panel exists, because opening the panel asks for
        // the inbox.
        script(Type::GET, "/quest/inbox", std::move(inbox));
        QuestPanel* panel = QuestPanel::create();
        EXPECT_TRUE(push(panel));
        return panel;
    }
    // Turns each entry into one line, such as "12 / 30 stars 2 rewards 3", with " claim" added
    // when its button is enabled. One comparison then covers order and content.
    static std::vector<std::string> describe(const QuestPanel* panel) {
        std::vector<std::string> rows;
        for (const QuestPanel::Entry& entry : panel->getEntries()) {
            rows.push_back(entry.progressText + " stars " + std::to_string(entry.stars) +
                           " rewards " + std::to_string(entry.rewardFields) +
                           (entry.claimButton->isEnabled() ? " claim" : ""));
        }
        return rows;
    }
};

TEST_F(QuestPanelTest, CompletedQuestsComeFirstThenTheQuestsInProgress) {
    QuestPanel* panel = open(
        Reply::of(200, R"({"msg": "OK", "data": [[901, 3, 60, 5, 100, 20], [902, 3], "bad"]})"));
    ASSERT_NE(panel, nullptr);
    // The short row for 902 and the text "bad" are dropped. Kind 3 at 42 has passed 10 and 30,
    // giving two stars, and counts within its current step: 42 - 30 = 12 of 60 - 30 = 30. Kind 2
    // has rewards 1, 0, 0 and the zeros are not counted.
    EXPECT_EQ(describe(panel), (std::vector<std::string>{
                                   "60 / 60 stars 0 rewards 3 claim",
                                   "12 / 30 stars 2 rewards 3",
                                   "5 / 10 stars 0 rewards 1",
                               }));
    EXPECT_EQ(panel->getBoxes().size(), 2u);
    EXPECT_TRUE(questBadge());
}

TEST_F(QuestPanelTest, WithoutTheInboxTheQuestsInProgressAreStillListed) {
    QuestPanel* panel = open(Reply::failure("could not connect"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(describe(panel).size(), 2u);
}

TEST_F(QuestPanelTest, AClaimShowsTheRewardAndReloadsUntilTheBadgeGoesOff) {
    QuestPanel* panel =
        open(Reply::of(200, R"({"msg": "OK", "data": [[901, 3, 60, 5, 100, 20]]})"));
    ASSERT_NE(panel, nullptr);
    script(Type::POST, "/quest/claim",
           Reply::of(200, R"({"msg": "OK", "data": {"wallet": [50, 900, 0, 0, 0]}})"));
    // The second inbox reply answers the reload after the claim; being empty, it removes the
    // completed quest and turns the badge off.
    script(Type::GET, "/quest/inbox", Reply::of(200, R"({"msg": "OK", "data": []})"));
    panel->claimCallback(panel->getEntries()[0].claimButton,
                         engine::ui::Widget::TouchEventType::ENDED);
    frames.runFrames(10);
    const std::vector<std::string> sent = sentRequests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], R"(/quest/claim {"questId":901})");
    // The first 12 characters are exactly the path, so the body is left out of the comparison.
    EXPECT_EQ(sent[2].substr(0, 12), "/quest/inbox");
    EXPECT_EQ(user()->gems, 50);
    auto* claim = dynamic_cast<Galdora::ClaimPanel*>(panel->getChildren().back());
    ASSERT_NE(claim, nullptr);
    // One entry for each of the rewards 5, 100 and 20 in the claimed row.
    EXPECT_EQ(claim->getEntries().size(), 3u);
    EXPECT_FALSE(questBadge());
    EXPECT_EQ(describe(panel).size(), 2u);
}

}  // namespace
