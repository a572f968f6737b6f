/*
 * Runs the whole barracks screen: the strip of races, the drawn rooster, the bottom panel, the
 * side panels, the training countdown and the tutorial steps. Choosing an owned race shows the
 * stored rooster; opening an item slot moves the drawing and the bottom panel to a working copy.
 * Closing the side panel sends changed slots to the server, and the stored rooster takes them from
 * a reply that fits. After that, accepted or not, both views return to the stored rooster. Two
 * derived fixtures prepare a running training and a tutorial, and they do so before the screen is
 * created.
 */
#include "game/roosters/barracks/inventory_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/testing/node_query.h"
#include "game/core/ui/message_box_popup.h"
#include "game/roosters/barracks/barracks_test.h"
#include "game/roosters/barracks/customize_panel.h"
#include "game/roosters/barracks/inventory_panel.h"
#include "game/roosters/equip_request.h"

namespace {

using barracks_test::Reply;
using barracks_test::Type;
using Galdora::InventoryBottomPanel;
using Galdora::InventoryPanel;
using Galdora::InventoryScene;
using Galdora::RoosterData;

// The helpers act on the screen opened last. A test that opens several in a loop removes each one
// from the scene before the next pass.
class InventorySceneTest : public barracks_test::BarracksTest {
  protected:
    void TearDown() override {
        // Before the director and its release pool go.
        screen = nullptr;
        BarracksTest::TearDown();
    }
    // The barracks on the running scene; it opens on the current rooster's race.
    InventoryScene* openScreen() {
        screen = InventoryScene::create();
        EXPECT_NE(screen.get(), nullptr);
        if (screen) {
            scene->addChild(screen.get());
            // One frame passes before a test looks at the screen or taps it.
            frames.tick();
        }
        return screen.get();
    }
    // A tap on the strip's row of a race.
    void chooseRace(Galdora::Race race) {
        tap(screen->getChooser()->getRow(race));
        frames.tick();
    }
    // A tap on the bottom panel's item-row slot with the tag, then the slide-in.
    InventoryPanel* openSlot(int tag) {
        // The tag is searched below the item row, so an equal tag elsewhere on the screen cannot
        // be found instead.
        engine::Node* slot =
            engine::NodeQuery::findByTag(screen->getBottomPanel()->getItemRow(), tag);
        tap(slot);
        frames.runFrames(40);
        // Null when no side panel opened and also when it is one of another kind, so one check in
        // the test covers both.
        return dynamic_cast<InventoryPanel*>(screen->getSidePanel());
    }
    // A touch outside the side panel closes it; then the slide-out.
    void closeSidePanel() {
        input.tap(engine::Vec2(20, 160));
        frames.runFrames(40);
    }
    void touch(InventoryPanel* panel, int itemId) { panel->itemCallback(card(panel, itemId)); }
    // An OK envelope around a "data" text.
    static Reply ok(const std::string& data) {
        return Reply::of(200, R"({"msg":"OK","data":)" + data + "}");
    }
    // The "game_equip" reply for the race 2 rooster with these slots.
    static std::string equipped(int race, const std::string& equipment) {
        // The id and the name are those of the race 2 rooster whichever race is passed. With
        // another race the reply therefore contradicts itself, and the tests of refused replies
        // use that.
        return R"({"roosterRace":)" + std::to_string(race) +
               R"(,"id":4294967338,"name":"Dotty","levelInfo":[3,10],"stats":[90,12,4,4],)"
               R"("train":[0,0,0,0,1,0],"equipment":)" +
               equipment + R"(,"bodyParts":"[{\"pn\":1,\"cat\":1,\"col\":0}]"})";
    }
    // Looked up at each call, so a check after a reply reads the record that is stored then.
    RoosterData* second() const { return roosters()->getRoosterDataByRace(2); }

    engine::RefPtr<InventoryScene> screen;
};

// The callback is called with each slot's code on one screen, so a panel has to be fully gone
// before the next one opens. Race 2 is chosen because a race without a rooster opens no item
// panel.
TEST_F(InventorySceneTest, EachItemSlotOpensItsOwnTab) {
    const struct {
        int code;
        int tab;
    } cases[] = {
        {InventoryBottomPanel::kWeaponTag, InventoryPanel::Weapon},
        {InventoryBottomPanel::kFirstArmorTag, InventoryPanel::Helmet},
        {InventoryBottomPanel::kSecondArmorTag, InventoryPanel::Armor},
        {InventoryBottomPanel::kThirdArmorTag, InventoryPanel::Shield},
        {InventoryBottomPanel::kConsumableTag, InventoryPanel::Consumable},
    };
    openScreen();
    chooseRace(2);
    for (const auto& c : cases) {
        screen->inventoryBottomPanelCallback(c.code);
        frames.runFrames(40);
        auto* panel = dynamic_cast<InventoryPanel*>(screen->getSidePanel());
        ASSERT_NE(panel, nullptr) << c.code;
        EXPECT_EQ(panel->getCurrentTab(), c.tab) << c.code;
        closeSidePanel();
        ASSERT_EQ(screen->getSidePanel(), nullptr) << c.code;
    }
}

// Three touches lead to one request. 501 goes to slot 3, 502 to slot 4, and 503 then replaces 501,
// so the request holds 503 and 502.
TEST_F(InventorySceneTest, EquippingOnTheWorkingCopySendsTheSlotsOnceWhenThePanelCloses) {
    openScreen();
    chooseRace(2);
    ASSERT_EQ(screen->getShownRooster(), second());
    // The reply repeats the slots that will be sent; the store is filled from this record.
    script(Type::POST, "/game/equip", ok(equipped(2, "[0,0,0,503,502,0]")));
    InventoryPanel* panel = openSlot(InventoryBottomPanel::kWeaponTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCurrentTab(), InventoryPanel::Weapon);
    touch(panel, 501);
    touch(panel, 502);
    touch(panel, 503);
    // The drawing and the bottom panel show the copy; the store waits for the server.
    EXPECT_EQ(screen->getSkeleton()->getRoosterData(), screen->getWorkingCopy());
    EXPECT_EQ(screen->getBottomPanel()->getRooster(), screen->getWorkingCopy());
    // Six empty slots while the panel is open: the touches have reached the copy alone.
    EXPECT_EQ(slots(*second()), std::vector<int>(6, 0));

    closeSidePanel();
    const auto sent = sentTo("/game/equip");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(text(sent[0]), R"({"roosterId":4294967338,"items":[0,0,0,503,502,0]})");
    EXPECT_EQ(slots(*second()), (std::vector<int>{0, 0, 0, 503, 502, 0}));
    // After the reply the drawing shows the stored rooster again and no longer the working copy.
    EXPECT_EQ(screen->getSkeleton()->getRoosterData(), second());
    EXPECT_EQ(screen->getBottomPanel()->getRooster(), second());
    EXPECT_EQ(screen->getSidePanel(), nullptr);
}

// The first panel closes untouched. In the second, 501 goes on and comes off, so there were
// changes but the slots end as they began. What counts is the comparison of the slots, not the
// number of touches.
TEST_F(InventorySceneTest, ClosingWithoutAChangeOrWithTheChangeUndoneSendsNothing) {
    openScreen();
    chooseRace(2);
    ASSERT_NE(openSlot(InventoryBottomPanel::kWeaponTag), nullptr);
    closeSidePanel();
    InventoryPanel* panel = openSlot(InventoryBottomPanel::kWeaponTag);
    ASSERT_NE(panel, nullptr);
    touch(panel, 501);
    touch(panel, 501);
    closeSidePanel();
    EXPECT_TRUE(sentTo("/game/equip").empty());
    EXPECT_EQ(screen->getSkeleton()->getRoosterData(), second());
    EXPECT_EQ(screen->getBottomPanel()->getRooster(), second());
}

// Each of the first four replies carries 501 in slot 3, so taking over the slots without checking
// the race would show in the stored rooster. The last two bring no record at all.
TEST_F(InventorySceneTest,
       AnEquipReplyOfAnotherShapeOrAFailureLeavesTheStoreAndShowsTheStoredRooster) {
    struct Case {
        const char* name;
        Reply reply;
    };
    const std::vector<Case> cases = {
        {"no race", ok(R"({"id":4294967338,"equipment":[0,0,0,501,0,0]})")},
        {"race as text", ok(R"({"roosterRace":"2","equipment":[0,0,0,501,0,0]})")},
        {"race above 4", ok(equipped(5, "[0,0,0,501,0,0]"))},
        {"another race", ok(equipped(1, "[0,0,0,501,0,0]"))},
        {"no data", Reply::of(200, R"({"msg":"OK"})")},
        {"server error", Reply::of(500, "down")},
    };
    for (const Case& c : cases) {
        // The requests pile up over the cases, so each case compares with the count at its start.
        const size_t before = sentTo("/game/equip").size();
        openScreen();
        chooseRace(2);
        script(Type::POST, "/game/equip", c.reply);
        InventoryPanel* panel = openSlot(InventoryBottomPanel::kWeaponTag);
        ASSERT_NE(panel, nullptr) << c.name;
        touch(panel, 501);
        closeSidePanel();
        frames.runFrames(5);
        EXPECT_EQ(sentTo("/game/equip").size(), before + 1) << c.name;
        EXPECT_EQ(slots(*second()), std::vector<int>(6, 0)) << c.name;
        EXPECT_EQ(screen->getSkeleton()->getRoosterData(), second()) << c.name;
        EXPECT_EQ(screen->getBottomPanel()->getRooster(), second()) << c.name;
        // The waiting layer has to go after a refused or failed reply too, or it would stay over
        // the screen.
        EXPECT_EQ(screen->getPendingWaitLayer("game_equip"), nullptr) << c.name;
        screen->removeFromParent();
    }
}

TEST_F(InventorySceneTest, AFreeRaceShowsABlackPlaceholderThatOpensNoItemPanel) {
    openScreen();
    chooseRace(3);
    RoosterData* shown = screen->getShownRooster();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, screen->getPlaceholder());
    EXPECT_EQ(shown->getRace(), 3);
    EXPECT_EQ(screen->getSkeleton()->getSkeleton()->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(screen->getBottomPanel()->getPanelType(),
              InventoryBottomPanel::PanelType::NewRooster);
    EXPECT_EQ(screen->getDetails(), nullptr);
    tap(screen->getRoosterTouchArea());
    frames.runFrames(40);
    EXPECT_EQ(screen->getSidePanel(), nullptr);

    // The create button opens the customisation panel for the placeholder.
    tap(screen->getBottomPanel()->getButton());
    frames.runFrames(40);
    auto* customize = dynamic_cast<Galdora::CustomizePanel*>(screen->getSidePanel());
    ASSERT_NE(customize, nullptr);
    EXPECT_TRUE(customize->isNewRooster());
    // The customisation panel works on the copy and not on the placeholder itself.
    EXPECT_EQ(customize->getRooster(), screen->getWorkingCopy());
}

// The request names the shown rooster, and the mark moves with the id from the reply.
TEST_F(InventorySceneTest, TheDefaultButtonSendsTheShownRoosterAndTheReplyMovesTheMark) {
    openScreen();
    chooseRace(2);
    script(Type::POST, "/game/defaultrooster", ok(R"({"id":4294967338})"));
    engine::ui::Button* button = screen->getBottomPanel()->getButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    tap(button);
    frames.runFrames(3);
    const auto sent = sentTo("/game/defaultrooster");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(text(sent[0]), R"({"roosterId":4294967338})");
    EXPECT_EQ(roosters()->getDefaultRoosterId(), kSecondRoosterId);
    // The shown rooster is now the default, so there is nothing left for the button to do.
    EXPECT_FALSE(button->isEnabled());
    // The mark goes down by 32.18 for each race: for race 2 it stands at 135.92 - 64.36 = 71.56.
    EXPECT_EQ(screen->getChooser()->getDefaultMark()->getPositionY(), 135.92f - 32.18f * 2);
}

// Gives the race 2 rooster a training with three hours left. This happens before the screen opens,
// so the main button of the bottom panel starts out as the skip button.
class InventorySceneTrainingTest : public InventorySceneTest {
  protected:
    void SetUp() override {
        InventorySceneTest::SetUp();
        training()->setCurrentRoomId(1);
        second()->setEndTrainTime(kNow + 3 * 3600);
    }
    // Taps the main button of the bottom panel. While the training runs this opens the confirm
    // box; once it is over, it claims at once.
    void skipTraining() {
        tap(screen->getBottomPanel()->getButton());
        frames.tick();
    }
    // A failed ASSERT leaves this helper and not the test that called it, so the tests check the
    // box or the number of requests themselves. The first item of the box is the confirming one.
    void confirmSkip() {
        ASSERT_NE(screen->getSkipBox(), nullptr);
        screen->getSkipBox()->getFirstItem()->activate();
        frames.runFrames(5);
    }
};

// The training ends at second 3. After one second the label shows 2, after three seconds 0 is left
// and the label is still there, and at -1 it is hidden.
TEST_F(InventorySceneTrainingTest, TheTimerCountsDownEachSecondAndHidesAtTheEnd) {
    second()->setEndTrainTime(kNow + 3);
    openScreen();
    chooseRace(2);
    // The label appears with the first count of the timer and not with the choice of the race.
    EXPECT_FALSE(screen->getTrainingLabel()->isVisible());
    runSeconds(1);
    EXPECT_TRUE(screen->getTrainingLabel()->isVisible());
    EXPECT_EQ(screen->getRemainingTrainingTime(), 2);
    runSeconds(2);
    // Exactly 0 changes nothing; below it the label goes.
    EXPECT_TRUE(screen->getTrainingLabel()->isVisible());
    runSeconds(1);
    EXPECT_FALSE(screen->getTrainingLabel()->isVisible());
}

// Without a wallet in the reply the game takes the price from the gems itself; with one, the
// server's number stands and nothing is taken on top.
TEST_F(InventorySceneTrainingTest,
       SkippingChargesThePriceOfTheConfirmUnlessTheReplyCarriesTheWallet) {
    struct Case {
        const char* name;
        std::string data;
        int gemsAfter;  // -1: the price at the confirm taken from 1000
    };
    const std::vector<Case> cases = {
        {"stats and gym in the reply", R"([[4,5,6],[2,70]])", -1},
        {"another shape", R"({"done":true})", -1},
        {"the wallet in the reply", R"({"wallet":[640,2000,0,0,0]})", 640},
    };
    for (const Case& c : cases) {
        const size_t before = sentTo("/train/claim").size();
        user()->gems = 1000;
        second()->setEndTrainTime(kNow + 3 * 3600);
        openScreen();
        chooseRace(2);
        const int offered = screen->getSkipPriceInGem();
        ASSERT_GT(offered, 0) << c.name;
        skipTraining();
        ASSERT_NE(screen->getSkipBox(), nullptr) << c.name;
        // The price offered is kept with the box, which lets the test tell it from the lower price
        // an hour later.
        EXPECT_EQ(screen->getSkipPrice(), offered) << c.name;
        // An hour later the rest costs less; the confirm charges what it costs now.
        engine::Clock::advanceSeconds(3600);
        // Read before the confirm, because the claim sets the end of the training to 0 and the
        // price could not be asked for afterwards.
        const int now = screen->getSkipPriceInGem();
        script(Type::POST, "/train/claim", ok(c.data));
        confirmSkip();
        const auto sent = sentTo("/train/claim");
        ASSERT_EQ(sent.size(), before + 1) << c.name;
        EXPECT_EQ(text(sent.back()), R"({"roosterId":4294967338,"instant":"true"})") << c.name;
        // For the first two replies the charge is the price at the confirm, not the one offered;
        // for the third the result is 640 whatever the price was.
        EXPECT_EQ(user()->gems, c.gemsAfter < 0 ? 1000 - now : c.gemsAfter) << c.name;
        EXPECT_EQ(second()->getEndTrainTime(), 0) << c.name;
        EXPECT_EQ(screen->getSkipBox(), nullptr) << c.name;
        screen->removeFromParent();
        frames.runFrames(5);
        // Takes back the hour, since the next case counts its three hours from kNow again.
        engine::Clock::setFixedSeconds(kNow);
    }
    // The first shape also carried the new boosts and the gym's room.
    EXPECT_EQ(training()->getCurrentRoomId(), 2);
}

// The clock moves to one hour past the end while the box is open. The confirm then sends "false"
// for instant, and the gems stay at 1000.
TEST_F(InventorySceneTrainingTest, ATrainingThatEndsWhileTheBoxIsOpenIsClaimedFree) {
    openScreen();
    chooseRace(2);
    skipTraining();
    ASSERT_NE(screen->getSkipBox(), nullptr);
    script(Type::POST, "/train/claim", ok(R"({"done":true})"));
    engine::Clock::setFixedSeconds(kNow + 4 * 3600);
    confirmSkip();
    const auto sent = sentTo("/train/claim");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(text(sent[0]), R"({"roosterId":4294967338,"instant":"false"})");
    EXPECT_EQ(user()->gems, 1000);
}

TEST_F(InventorySceneTrainingTest,
       AFinishedTrainingIsClaimedWithoutAskingAndAZeroPriceAsksNothing) {
    openScreen();
    chooseRace(2);
    // The claim counts as accepted even when its data is null.
    script(Type::POST, "/train/claim", ok("null"));
    // The training ended while the screen was open.
    second()->setEndTrainTime(kNow - 1);
    // The button still acts as the skip button, but the training is over, so the claim goes out
    // without a box.
    skipTraining();
    EXPECT_EQ(screen->getSkipBox(), nullptr);
    frames.runFrames(3);
    const auto sent = sentTo("/train/claim");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(text(sent[0]), R"({"roosterId":4294967338,"instant":"false"})");
    EXPECT_EQ(user()->gems, 1000);

    // Exactly at the end, 0 seconds are left and the price is 0. In that second the call neither
    // asks nor sends, so the count of claims stays at one.
    second()->setEndTrainTime(kNow);
    screen->sendTrainClaim(false);
    EXPECT_EQ(screen->getSkipBox(), nullptr);
    EXPECT_EQ(sentTo("/train/claim").size(), 1u);
}

// The claim has to stop the countdown for good. The label is checked once after the reply and
// again two seconds later, when a timer still running would have shown it once more.
TEST_F(InventorySceneTrainingTest, AClaimedSkipTakesTheCountdownAndTheSkipButtonAway) {
    openScreen();
    chooseRace(2);
    runSeconds(1);
    ASSERT_TRUE(screen->getTrainingLabel()->isVisible());
    skipTraining();
    script(Type::POST, "/train/claim", ok(R"({"done":true})"));
    confirmSkip();
    ASSERT_EQ(sentTo("/train/claim").size(), 1u);
    EXPECT_FALSE(screen->getTrainingLabel()->isVisible());
    runSeconds(2);
    EXPECT_FALSE(screen->getTrainingLabel()->isVisible());
    // The main button is the default-rooster button again: a second tap claims nothing.
    screen->inventoryBottomPanelCallback(InventoryBottomPanel::kSkipTrainingTag);
    tap(screen->getBottomPanel()->getButton());
    frames.runFrames(3);
    // Neither the skip code passed to the callback nor the tap on the button has added a claim.
    EXPECT_EQ(sentTo("/train/claim").size(), 1u);
    EXPECT_EQ(screen->getSkipBox(), nullptr);
    EXPECT_EQ(sentTo("/game/defaultrooster").size(), 1u);
}

// Each reply number is read within its field's range: a claim number beyond int, or a default
// rooster id beyond 64 bits, leaves its record whole.
TEST_F(InventorySceneTrainingTest, ExtremeReplyNumbersLeaveTheRecordsWhole) {
    struct Case {
        const char* data;
        // The cases share one rooster and one gym, so a refused list leaves the values of the last
        // accepted one.
        std::vector<int> stats;  // strength, charisma, agility after the claim
        int room;
        int xp;
    };
    // The two lists are judged apart: 1e300 spoils the stats of the second case, yet its gym
    // values 3 and 80 are taken. 2147483648 and -2147483649 lie one step outside int and are
    // refused, while the last case takes both limits of int as they are. A number given as text,
    // or a null, also refuses its list.
    const std::vector<Case> cases = {
        {R"([[4,5,6],[2,70]])", {4, 5, 6}, 2, 70},
        {R"([[1e300,5,6],[3,80]])", {4, 5, 6}, 3, 80},
        {R"([[-1e300,5,6],[2147483648,90]])", {4, 5, 6}, 3, 80},
        {R"([[9223372036854775807,1,1],[-2147483649,1]])", {4, 5, 6}, 3, 80},
        {R"([["7",1,1],[4,null]])", {4, 5, 6}, 3, 80},
        {R"([[2147483647,-2147483648,0],[4,1]])", {2147483647, -2147483648, 0}, 4, 1},
    };
    for (const Case& c : cases) {
        // The training has to be running when the screen opens, or the bottom panel would not
        // offer the skip button that is tapped below.
        second()->setEndTrainTime(kNow + 3 * 3600);
        openScreen();
        chooseRace(2);
        // The training ended while the screen was open: the skip claims it at once.
        second()->setEndTrainTime(kNow - 1);
        script(Type::POST, "/train/claim", ok(c.data));
        skipTraining();
        frames.runFrames(3);
        using Galdora::RoosterStat;
        EXPECT_EQ((std::vector<int>{second()->getRoosterTrainingStat(RoosterStat::Strength),
                                    second()->getRoosterTrainingStat(RoosterStat::Charisma),
                                    second()->getRoosterTrainingStat(RoosterStat::Agility)}),
                  c.stats)
            << c.data;
        EXPECT_EQ(training()->getCurrentRoomId(), c.room) << c.data;
        EXPECT_EQ(training()->getTrainingRoomXp(), c.xp) << c.data;
        screen->removeFromParent();
        frames.runFrames(5);
    }

    openScreen();
    chooseRace(2);
    // Too large, too small, just past the unsigned half of 64 bits, a number as text and null.
    // After each, the first rooster is still the default.
    for (const char* id : {"1e300", "-1e300", "18446744073709551615", "\"4294967338\"", "null"}) {
        script(Type::POST, "/game/defaultrooster", ok(std::string(R"({"id":)") + id + "}"));
        screen->sendDefaultRooster();
        frames.runFrames(3);
        EXPECT_EQ(roosters()->getDefaultRoosterId(), kFirstRoosterId) << id;
    }
}

// Each reply offers 501 in slot 0, so one taken over even in part would show. The first has no id,
// the second lacks most fields, the third names another race and the last another id.
TEST_F(InventorySceneTest, AnEquipReplyThatIsNotWholeOrOfAnotherRoosterLeavesTheStoredOne) {
    openScreen();
    chooseRace(2);
    const std::vector<std::string> replies = {
        R"({"roosterRace":2,"equipment":[501,0,0,0,0,0]})",
        R"({"roosterRace":2,"id":4294967338,"equipment":[501,0,0,0,0,0]})",
        equipped(3, "[501,0,0,0,0,0]"),
        R"({"roosterRace":2,"id":77,"name":"Dotty","levelInfo":[3,10],"stats":[90,12,4,4],)"
        R"("train":[0,0,0,0,1,0],"equipment":[501,0,0,0,0,0]})",
    };
    // Taken as values before the replies, since the record they come from is the one that might
    // change.
    const int64_t id = second()->getId();
    const int level = second()->getLevel();
    const auto items = slots(*second());
    for (const std::string& reply : replies) {
        script(Type::POST, "/game/equip", ok(reply));
        // Sent straight from the screen with the stored slots, so no side panel or working copy
        // plays a part.
        screen->sendRequest(Galdora::EquipRequest::kApiName,
                            Galdora::EquipRequest::generateAssignItemRapidJson(*second()), true);
        frames.runFrames(3);
        EXPECT_EQ(second()->getId(), id) << reply;
        EXPECT_EQ(second()->getLevel(), level) << reply;
        EXPECT_EQ(slots(*second()), items) << reply;
    }
    // A whole reply for the right rooster on the same path is accepted, which shows that the
    // refusals above came from the replies themselves.
    script(Type::POST, "/game/equip", ok(equipped(2, "[501,0,0,0,0,0]")));
    screen->sendRequest(Galdora::EquipRequest::kApiName,
                        Galdora::EquipRequest::generateAssignItemRapidJson(*second()), true);
    frames.runFrames(3);
    EXPECT_EQ(slots(*second()).front(), 501);
    EXPECT_EQ(second()->getLevel(), 3);
}

// Supplies the back button that the last creating step points at. The base fixture records each
// step with its nodes and its closing callback.
class InventorySceneTutorialTest : public InventorySceneTest {
  protected:
    void SetUp() override {
        InventorySceneTest::SetUp();
        // The hook reads the member when it is called, so it may be set before the button exists.
        // The button must be there by the time a step asks for it.
        Galdora::ServiceHooks::get().topBarBackButton = [this] { return backButton.get(); };
        backButton = engine::ui::Button::create();
    }
    void TearDown() override {
        backButton = nullptr;
        InventorySceneTest::TearDown();
    }
    // Needs at least one recorded step; the tests check the number of steps before they use it.
    const TutorialStep& lastStep() const { return tutorialSteps.back(); }
    engine::RefPtr<engine::ui::Button> backButton;
};

// With no rooster owned, opening the screen starts the choosing step at once. The player cannot
// leave before a rooster exists; once the server has confirmed it, the next step points at the
// back button.
TEST_F(InventorySceneTutorialTest, CreatingTheFirstRoosterRunsStepsThreeAndFour) {
    roosters()->purge();
    user()->tutorialStep = InventoryScene::kCreateStep;
    openScreen();
    ASSERT_EQ(tutorialSteps.size(), 1u);
    EXPECT_EQ(lastStep().step, InventoryScene::kChooseStep);
    ASSERT_NE(screen->getCreateButton(), nullptr);
    EXPECT_EQ(lastStep().nodes,
              (std::vector<engine::Node*>{screen->getChooser(), screen->getCreateButton()}));
    ASSERT_TRUE(lastStep().onClose);
    // The screen cannot be left and claims every touch.
    screen->popThis();
    EXPECT_NE(screen->getParent(), nullptr);

    tap(screen->getCreateButton());
    frames.runFrames(40);
    auto* customize = dynamic_cast<Galdora::CustomizePanel*>(screen->getSidePanel());
    ASSERT_NE(customize, nullptr);
    EXPECT_TRUE(customize->isNewRooster());

    // The server made the rooster; the panel slides out and step 4 points at the way back.
    script(Type::POST, "/user/roosters/add",
           ok(R"({"rooster":)" + equipped(1, "[0,0,0,0,0,0]") + "}"));
    // Sets the name directly, so the name popup plays no part in this test.
    customize->setRoosterName("Rusty");
    frames.runFrames(40);
    EXPECT_EQ(screen->getSidePanel(), nullptr);
    ASSERT_NE(roosters()->getRoosterDataByRace(1), nullptr);
    // The screen has moved from its placeholder to the new stored record.
    EXPECT_EQ(screen->getShownRooster(), roosters()->getRoosterDataByRace(1));
    EXPECT_EQ(lastStep().step, InventoryScene::kLeaveStep);
    EXPECT_EQ(lastStep().nodes, (std::vector<engine::Node*>{backButton.get()}));
    EXPECT_GE(tutorialClosedNow, 1);
}

// Each step is started by the closing callback of the one before. The test calls these callbacks
// by hand, in the place of the tutorial.
TEST_F(InventorySceneTutorialTest, LevelStatsAndWeaponsStepsFollowEachOther) {
    user()->tutorialStep = InventoryScene::kBeforeLevelStep;
    openScreen();
    ASSERT_EQ(tutorialSteps.size(), 1u);
    EXPECT_EQ(lastStep().step, InventoryScene::kLevelStep);
    ASSERT_EQ(lastStep().nodes.size(), 2u);
    EXPECT_EQ(lastStep().nodes[0]->getParent(), screen->getDetails());
    // A step lifts its nodes out; the callback puts them back.
    engine::RefPtr<engine::Node> level(lastStep().nodes[0]);
    // Kept from before the move, because the callback has to restore the position as well as the
    // parent.
    const engine::Vec2 where = level->getPosition();
    level->removeFromParent();
    scene->addChild(level.get());
    level->setPosition(engine::Vec2(1, 1));
    // Does two things in one call: it puts the lifted nodes back and asks for the next step.
    lastStep().onClose(InventoryScene::kLevelStep);
    EXPECT_EQ(level->getParent(), screen->getDetails());
    EXPECT_EQ(level->getPosition(), where);

    ASSERT_EQ(tutorialSteps.size(), 2u);
    EXPECT_EQ(lastStep().step, InventoryScene::kStatsStep);
    EXPECT_EQ(lastStep().nodes,
              (std::vector<engine::Node*>{screen->getBottomPanel()->getRoosterStats()}));
    lastStep().onClose(InventoryScene::kStatsStep);
    ASSERT_EQ(tutorialSteps.size(), 3u);
    EXPECT_EQ(lastStep().step, InventoryScene::kWeaponsStep);
    EXPECT_EQ(lastStep().nodes,
              (std::vector<engine::Node*>{screen->getBottomPanel()->getTutorialButton()}));
    // The last step has no closing callback, as it ends with the player's tap on an item slot.
    EXPECT_FALSE(lastStep().onClose);

    // Any item slot now ends the step and opens the weapons.
    const int closed = tutorialClosedNow;
    tap(screen->getBottomPanel()->getTutorialButton());
    frames.runFrames(40);
    // Exactly one more close than before the tap, so the step is neither left open nor closed
    // twice.
    EXPECT_EQ(tutorialClosedNow, closed + 1);
    auto* panel = dynamic_cast<InventoryPanel*>(screen->getSidePanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCurrentTab(), InventoryPanel::Weapon);
}

}  // namespace
