/*
 * Opens the chest screen, touches a slot and checks what the popup offers for that chest: start
 * it, pay gems to finish one, or open a ready one. The tests then tap the action button and follow
 * the result through the sent request, the chest list, and the scheduled or cancelled
 * notifications. Server replies are set with answerPost before the tap that needs them. The popup
 * also depends on the other chests and on the user's gems, so each case sets these up before it
 * opens the popup.
 */
#include "game/shop/chests/chest_open_confirm_popup.h"

#include <gtest/gtest.h>

#include "game/core/data/game_helpers.h"
#include "game/shop/chests/chest_screens_test.h"
#include "game/shop/purchase_button.h"

namespace {

using Galdora::ChestOpenConfirmPopup;
using Galdora::ChestScene;
using Galdora::ChestState;
using Galdora::IconLabelPair;
using Galdora::PurchaseButton;

constexpr int64_t kChestOpenConfirmPopupNow = 1500000;  // the fixed clock of the setting

class ChestOpenConfirmPopupTest : public chest_test::ChestScreensTest {
  protected:
    // The chest screen with the popup of the chest in the slot, opened by a touch.
    ChestOpenConfirmPopup* openPopup(size_t slot) {
        screen = openChestScene();
        // Null when the screen or the slot's chest is missing, so tests must assert on the result
        // before they use it.
        if (!screen || !screen->getSlotPositions()[slot].visual) {
            return nullptr;
        }
        tap(screen->getSlotPositions()[slot].visual->getButton());
        // Gives the popup time to appear before it is looked up.
        frames.runFrames(30);
        return first<ChestOpenConfirmPopup>();
    }
    static std::string buttonText(const ChestOpenConfirmPopup* popup) {
        // A button with a price has two labels, joined here as in "Open now 2". Other buttons give
        // just their first label, so the text also shows which kind of button was built.
        if (auto* purchase = dynamic_cast<PurchaseButton*>(popup->getActionButton())) {
            return text(purchase->getTitleLabel()) + " " + text(purchase->getPriceLabel());
        }
        const std::vector<Galdora::gdLabel*> labels =
            all<Galdora::gdLabel>(popup->getActionButton());
        return labels.empty() ? "<none>" : text(labels.front());
    }
    // The texts of the contents row's pairs.
    static std::vector<std::string> contents(const ChestOpenConfirmPopup* popup) {
        std::vector<std::string> texts;
        for (const engine::Node* child : popup->getContentsRow()->getChildren()) {
            // Children that are not pairs are skipped. The texts keep the order of the row, so the
            // comparisons also check which pair comes first.
            if (const auto* pair = dynamic_cast<const IconLabelPair*>(child)) {
                texts.push_back(pair->getIconName() + " " + text(pair->getMainLabel()));
            }
        }
        return texts;
    }

    // Set by openPopup and kept so that a test can touch a slot again on the same screen.
    ChestScene* screen = nullptr;
};

TEST_F(ChestOpenConfirmPopupTest, WhileAnotherChestOpensTheButtonFinishesThatOne) {
    holdChests({chestJson(1, 2, kChestOpenConfirmPopupNow + 1200), chestJson(2, 1, 0)});
    ChestOpenConfirmPopup* popup = openPopup(1);
    ASSERT_NE(popup, nullptr);
    // The touched chest 2 is Locked; the state shown is that of chest 1, which blocks it.
    EXPECT_EQ(popup->getShownState(), ChestState::Opening);
    // Chest 1's price (1200 s at 600 s a gem), the red note, and chest 2's full time.
    EXPECT_EQ(buttonText(popup), "Open now 2");
    EXPECT_EQ(popup->getShownPrice(), 2);
    EXPECT_EQ(text(popup->getAnotherChestNote()), "Another chest is opening");
    EXPECT_EQ(colour(popup->getAnotherChestNote()), engine::Color3B::RED);
    // 3600 s is what chest 2 will need, not the 1200 s left on chest 1.
    EXPECT_EQ(text(popup->getTimeLabel()),
              Galdora::GameHelpers::trimBeginEnd(Galdora::GameHelpers::GetTimeFormatted(3600, true)));

    tap(popup->getActionButton());
    // The request names chest 1, the one being finished, although the popup belongs to chest 2.
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{
                                  R"(/game/chest {"chestId":1,"instant":true})"}));
}

TEST_F(ChestOpenConfirmPopupTest, StartingSchedulesTheNotificationAndOpeningWithGemsCancelsIt) {
    holdChests({chestJson(1, 2, 0), chestJson(2, 1, 0)});
    ChestOpenConfirmPopup* popup = openPopup(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(buttonText(popup), "Start");
    // Three hours from now.
    answerPost("/game/chest/unlock", R"({"msg": "OK", "data": )" +
                                         std::to_string(kChestOpenConfirmPopupNow + 10800) + "}");
    tap(popup->getActionButton());
    frames.runFrames(30);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{R"(/game/chest/unlock {"chestId":1})"}));
    // The break time from the reply moves the chest to Opening, and the popup closes by itself.
    EXPECT_EQ(chests()->getChestById(1)->state, ChestState::Opening);
    EXPECT_EQ(first<ChestOpenConfirmPopup>(), nullptr);
    const auto notifications = scheduled();
    // Stops the test here if nothing was scheduled, since the next lines index into the first
    // entry.
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(std::get<std::string>(notifications[0][0]), "Galdora");
    EXPECT_EQ(std::get<std::string>(notifications[0][1]), "Common chest is ready to open");
    // The notification takes a delay, not a time of day: 1510800 - 1500000 = 10800 s.
    EXPECT_EQ(std::get<int64_t>(notifications[0][3]), 10800);
    EXPECT_EQ(cancels(), 0u);

    // Open now: 18 gems.
    tap(screen->getSlotPositions()[0].visual->getButton());
    frames.runFrames(30);
    // Held: the popup removes itself after the reply.
    engine::RefPtr<ChestOpenConfirmPopup> openNow(first<ChestOpenConfirmPopup>());
    ASSERT_NE(openNow, nullptr);
    // 10800 s at 600 s a gem make 18.
    EXPECT_EQ(buttonText(openNow.get()), "Open now 18");
    answerPost("/game/chest", R"({"msg": "OK", "data": {"cards": [[201, 1]]}})");
    tap(openNow->getActionButton());
    frames.runFrames(3);
    // The chest is gone before its time is up, so a notification left in place would announce a
    // chest that no longer exists.
    EXPECT_EQ(cancels(), 1u);
    EXPECT_TRUE(openNow->getIsSkip());
    EXPECT_EQ(openNow->getParent(), nullptr);
    EXPECT_NE(first<Galdora::ChestOpeningPopup>(), nullptr);
    // Opening chest 1 removed it from the list, and chest 2 moved up into its slot.
    EXPECT_EQ(slotIds(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChestOpenConfirmPopupTest, AFailedStartClosesThePopupAndLeavesTheChestLocked) {
    holdChests({chestJson(1, 2, 0)});
    ChestOpenConfirmPopup* popup = openPopup(0);
    ASSERT_NE(popup, nullptr);
    answerPost("/game/chest/unlock", R"({"msg": "ERROR"})", 500);
    tap(popup->getActionButton());
    frames.runFrames(40);
    EXPECT_EQ(first<ChestOpenConfirmPopup>(), nullptr);
    // The chest changes only with a good reply. After the error it can be started again, and no
    // notification is left waiting for it.
    EXPECT_EQ(chests()->getChestById(1)->state, ChestState::Locked);
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(ChestOpenConfirmPopupTest, TheContentsShowTheGuaranteedCardsAndTheGoldRangeHighFirst) {
    // Chest 2 is the usual JSON with its gold range rewritten to an upper bound of 0. The searched
    // text must match what chestJson writes: if it is not found, replace throws std::out_of_range.
    holdChests({chestJson(1, 2, 0),
                chestJson(2, 2, 0).replace(chestJson(2, 2, 0).find("[50, 90]"), 8, "[50, 0]")});
    ChestOpenConfirmPopup* popup = openPopup(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(contents(popup),
              (std::vector<std::string>{"ARSENAL_Rarity1.png x3", "CA_Gold.png 90 - 50"}));
    popup->pop();
    frames.runFrames(3);

    // No upper gold bound: no gold pair.
    ChestOpenConfirmPopup* noGold = openPopup(1);
    ASSERT_NE(noGold, nullptr);
    // The lower bound is still 50; the upper bound of 0 alone drops the pair.
    EXPECT_EQ(contents(noGold), (std::vector<std::string>{"ARSENAL_Rarity1.png x3"}));
}

TEST_F(ChestOpenConfirmPopupTest, AChestThatBecomesReadyWhileThePopupIsOpenOffersToOpenIt) {
    holdChests({chestJson(1, 2, kChestOpenConfirmPopupNow + 2)});
    ChestOpenConfirmPopup* popup = openPopup(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getShownState(), ChestState::Opening);
    // Two seconds reach the break time exactly, and the open popup has to switch over without
    // being opened again.
    runSeconds(2);
    EXPECT_EQ(popup->getShownState(), ChestState::Ready);
    EXPECT_EQ(buttonText(popup), "Open");
    // With no time left to show, the label is hidden.
    EXPECT_FALSE(popup->getTimeLabel()->isVisible());
    tap(popup->getActionButton());
    // instant is false because a ready chest costs nothing; finishing one early with gems sends
    // true.
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{
                                  R"(/game/chest {"chestId":1,"instant":false})"}));
}

TEST_F(ChestOpenConfirmPopupTest, TooFewGemsOpenTheGemShortfallPopupInsteadOfARequest) {
    holdChests({chestJson(1, 2, kChestOpenConfirmPopupNow + 6000)});
    // 6000 s cost 10 gems, so 9 is one short. Set before the popup opens, because the colour of
    // the price depends on it.
    user()->gems = 9;
    ChestOpenConfirmPopup* popup = openPopup(0);
    ASSERT_NE(popup, nullptr);
    auto* button = dynamic_cast<PurchaseButton*>(popup->getActionButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(colour(button->getPriceLabel()), engine::Color3B::RED);
    // Drops calls recorded while the screen was opened, so that the shortfall popup is the only
    // entry.
    openerCalls.clear();
    tap(button);
    EXPECT_TRUE(http->sent().empty());
    ASSERT_EQ(openerCalls.size(), 1u);
    EXPECT_EQ(openerCalls[0].name, "pleaseBuyPopup");
    // The second argument is the number of missing gems, 10 - 9 = 1, and not the full price.
    EXPECT_EQ(openerCalls[0].arguments[1], "1");
}

}  // namespace
