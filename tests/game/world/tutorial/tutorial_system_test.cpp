/*
 * Drives the tutorial overlay through its steps with simulated taps, back keys and frames, and
 * checks what it shows, which nodes it takes and how it reports its close. Most tests go through
 * the fixture's start(), which puts the single overlay on the test screen, records its close in
 * `closed` and `closedNodes`, and runs 0.3 s so the guide has arrived. Tests about timing, the
 * back key or a missing screen call init() directly. One overlay serves all the steps started
 * within a test, so each start also replaces whatever step was still running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/node_query.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/tutorial/tutorial_steps.h"
#include "game/world/tutorial/tutorial_test.h"

namespace {

using Galdora::NodeObjects;
using Galdora::TutorialStepsTable;
using tutorial_test::TutorialTest;

// One kind of step played by taps on the overlay: the texts shown tap by tap (the first at
// once), whether the node is lifted from the start, and the tap that ends the step (0: no tap
// on the overlay ends it).
struct KindCase {
    Galdora::TutorialSteps step;
    std::vector<std::string> keys;
    bool liftedAtStart;
    // With 0 the loop below still makes three taps, to show that none of them closes the step.
    int endingTap;
};

TEST_F(TutorialTest, EachKindOfStepShowsItsTextsAndEndsOnItsTap) {
    const KindCase cases[] = {
        // Texts only: three texts, the third tap closes; the node list is ignored.
        {34, {"HINT_ARSENAL_1", "HINT_ARSENAL_2", "HINT_ARSENAL_3"}, false, 3},
        // Texts, then the node with the last text; taps on the overlay never end it.
        {3, {"TUT_STEP_TEXT_2"}, true, 0},
        // The node at once; waits for the node.
        {6, {}, true, 0},
        // Texts, then the node; the tap after the lift ends it.
        {15, {"TUT_STEP_TEXT_11"}, true, 1},
        // Two texts, the node with the second; the tap after it ends the step.
        {27, {"TUT_FIRST_CREATE_ROOSTER", "TUT_FIRST_CREATE_ROOSTER"}, false, 2},
        // The node at once; a tap outside it ends the step.
        {1, {}, true, 1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // The checks compare the whole list, so closes left from the previous kind would fail this
        // one. `pressed` is not reset, so its later check for 0 also covers the kinds played
        // before.
        closed.clear();
        engine::ui::Button* button = addButton(engine::Vec2(20, 20));
        start(c.step, {button});
        EXPECT_EQ(button->getParent() == tutorial(), c.liftedAtStart);
        const int taps = c.endingTap == 0 ? 3 : c.endingTap;
        for (int tap = 1; tap <= taps; ++tap) {
            // The key is read before the tap, so entry tap - 1 is the text that this tap answers.
            // For step 34, tap 1 finds HINT_ARSENAL_1 and tap 3 finds HINT_ARSENAL_3 and closes.
            // Kinds with fewer keys than taps skip the check for the remaining taps.
            if (static_cast<size_t>(tap) <= c.keys.size()) {
                EXPECT_EQ(tutorial()->getShownKey(), c.keys[static_cast<size_t>(tap) - 1]);
            }
            tapOverlay();
            if (tap == c.endingTap) {
                EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{c.step});
            } else {
                EXPECT_TRUE(closed.empty()) << "tap " << tap;
            }
        }
        if (c.endingTap == 0) {
            EXPECT_EQ(button->getParent(), tutorial());
            EXPECT_TRUE(overlayShown());
            EXPECT_EQ(pressed, 0) << "the overlay took the taps";
            // No tap ended this step, so it is closed by hand; the callback must have run by the
            // time the call returns.
            tutorial()->closeThisNow();
            EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{c.step});
        }
        EXPECT_FALSE(overlayShown());
        // The close hands the lifted nodes to the callback without a parent. Putting them back
        // returns each button to the holder before the next kind starts.
        for (const NodeObjects& node : closedNodes) {
            node.putBack();
        }
    }
}

TEST_F(TutorialTest, ALiftedNodeComesBackToItsParentPositionAndZOrder) {
    // The holder stands at (100, 50), so a button at (30, 40) inside it is at (130, 90) on the
    // screen, the position expected while it is lifted.
    engine::ui::Button* button = addButton(engine::Vec2(30, 40), 7);
    start(15, {button});
    ASSERT_EQ(button->getParent(), tutorial());
    // On the overlay at its screen position.
    EXPECT_EQ(button->getPosition(), engine::Vec2(130, 90));

    tapOverlay();
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_EQ(closedNodes.size(), 1u);
    EXPECT_EQ(closedNodes[0].getParent(), holder);
    EXPECT_EQ(button->getParent(), nullptr) << "the overlay let go of it when it left";
    EXPECT_TRUE(closedNodes[0].putBack());
    EXPECT_EQ(button->getParent(), holder);
    EXPECT_EQ(button->getPosition(), engine::Vec2(30, 40));
    EXPECT_EQ(button->getLocalZOrder(), 7);

    // Back home it takes its own touches again.
    input.tap(holder->convertToWorldSpace(button->getPosition()));
    EXPECT_EQ(pressed, 1);
}

TEST_F(TutorialTest, AStepThatKeepsNodesInPlaceRemembersNoParent) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    // Step 18 takes the button onto the overlay but leaves its coordinates alone: (30, 40) stays
    // (30, 40), where step 15 would turn it into (130, 90).
    start(18, {button});
    EXPECT_EQ(button->getParent(), tutorial());
    EXPECT_EQ(button->getPosition(), engine::Vec2(30, 40));
    ASSERT_EQ(tutorial()->getNodeObjects().size(), 1u);
    EXPECT_EQ(tutorial()->getNodeObjects()[0].getParent(), nullptr);
}

TEST_F(TutorialTest, TouchesReachTheLiftedNodesAndNothingElse) {
    engine::ui::Button* lifted = addButton(engine::Vec2(20, 20));
    engine::ui::Button* under = addButton(engine::Vec2(150, 20));
    start(6, {lifted});

    // Each position is converted through the node's current parent: the holder for this button,
    // the overlay for the lifted one. Both buttons share the `pressed` counter, so 0 and then 1
    // shows that only the lifted one was reached.
    input.tap(holder->convertToWorldSpace(under->getPosition()));
    EXPECT_EQ(pressed, 0) << "a node under the overlay";
    input.tap(tutorial()->convertToWorldSpace(lifted->getPosition()));
    EXPECT_EQ(pressed, 1) << "the lifted node";
    EXPECT_TRUE(closed.empty()) << "the screen ends a step that waits for a node";
}

TEST_F(TutorialTest, FrozenTimeNeverHoldsTouchesBackAndClosesAtOnce) {
    setTimeScale(0);
    // init() is called directly because start() would run 0.3 s of frames, and the guide has to be
    // in place without any.
    ASSERT_TRUE(tutorial()->init(35, screen));
    tutorial()->setTutorialCloseCallback(
        [this](Galdora::TutorialSteps step, std::vector<NodeObjects>) { closed.push_back(step); });
    EXPECT_EQ(tutorial()->getGuide()->getPositionY(), Galdora::TutorialBubble::kGuideShownY);
    tapOverlay();
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_BARACKS_2") << "no wait for the guide";

    tutorial()->closeThis();
    EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{35});
    EXPECT_FALSE(overlayShown());
}

TEST_F(TutorialTest, RunningTimeHoldsTouchesUntilTheGuideArrivesAndClosesAfterTheSlide) {
    ASSERT_TRUE(tutorial()->init(35, screen));
    tutorial()->setTutorialCloseCallback(
        [this](Galdora::TutorialSteps step, std::vector<NodeObjects>) { closed.push_back(step); });
    tapOverlay();
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_BARACKS_1") << "the guide is still coming";
    // The first tap was dropped, not queued: after 0.25 s the text moves on only with a second
    // tap.
    frames.runSeconds(0.25f);
    tapOverlay();
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_BARACKS_2");

    tutorial()->closeThis();
    // The close is reported between 0.2 s and 0.4 s after closeThis(), and until then the overlay
    // stays on the screen.
    frames.runSeconds(0.2f);
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(overlayShown());
    frames.runSeconds(0.2f);
    EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{35});
    EXPECT_FALSE(overlayShown());
}

TEST_F(TutorialTest, ANewStepDropsTheRunningOneWithoutItsCallback) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    start(15, {button});
    ASSERT_EQ(button->getParent(), tutorial());
    tutorial()->closeThis();  // its slide away is under way
    start(34);
    // Together with the 0.3 s inside start() this outlasts the slide of step 15, so a close left
    // pending would have shown up in `closed` by now.
    frames.runSeconds(0.5f);
    EXPECT_TRUE(closed.empty());
    // With no callback to receive the node, the overlay puts it back itself.
    EXPECT_EQ(button->getParent(), holder) << "the old step's node went home";
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_ARSENAL_1");
    EXPECT_TRUE(overlayShown());
}

TEST_F(TutorialTest, TheHandPointsWhereTheStepSays) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    start(15, {button});
    ASSERT_TRUE(tutorial()->getHand()->isVisible());
    const engine::Vec2 hand = tutorial()->getHand()->getPosition();
    EXPECT_NEAR(hand.x, 262.66f, 0.01f);
    EXPECT_NEAR(hand.y, visibleHeight() / 2 - 73.35f, 0.01f);
    EXPECT_EQ(tutorial()->getHand()->getRotation(), 0);

    // Here the hand's height is measured from the top edge of the visible area; for step 15 it was
    // measured from the middle.
    start(4, {addButton(engine::Vec2(60, 40))});
    EXPECT_NEAR(tutorial()->getHand()->getPosition().y, visibleHeight() - 65.13f, 0.01f);
    EXPECT_EQ(tutorial()->getHand()->getRotation(), 90) << "turned at the back button";

    start(2);
    EXPECT_FALSE(tutorial()->getHand()->isVisible());
}

TEST_F(TutorialTest, BubbleStandsAtTheTopForItsKeysAndAtTheBottomOtherwise) {
    setTimeScale(0);
    start(3, {addButton(engine::Vec2(30, 40))});
    // The pointer is read again after step 5 starts, so the overlay has to keep the same bubble
    // from step to step.
    const auto* bubble = tutorial()->getBubble();
    EXPECT_TRUE(tutorial()->isBubbleOpen());
    EXPECT_NEAR(bubble->getPositionY() + bubble->getContentSize().height, visibleHeight() - 10,
                0.01f);
    start(5);
    EXPECT_EQ(bubble->getPositionY(), 0);
    EXPECT_EQ(bubble->getPositionX(), -74);
}

TEST_F(TutorialTest, StepsSendTheirAnalyticsWhenTheyStart) {
    start(2);
    start(4, {addButton(engine::Vec2(30, 40))});
    start(5);
    start(6, {addButton(engine::Vec2(60, 40))});
    start(16, {addButton(engine::Vec2(90, 40))});
    // Five steps start but four events are expected, so one of these starts adds nothing. The
    // fixture uses each event's name as its token, which is why names can be compared here.
    EXPECT_EQ(trackedEvents(),
              (std::vector<std::string>{"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4"}));
}

TEST_F(TutorialTest, TheCampaignHintCarriesTheHintStageOfItsStart) {
    // The stage is set before the start because the key is built from it: stage 3 gives
    // HINT_CAMPAIGN_3. That is also why step 37 is absent from the table of fixed hints below.
    Galdora::CampaignSystem::getInstance()->hintStage = 3;
    start(37);
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_CAMPAIGN_3");
}

TEST_F(TutorialTest, EveryHintShowsEachOfItsTextsOnceAndThenCloses) {
    const struct {
        Galdora::TutorialSteps step;
        const char* first;
        const char* last;
        int texts;
    } hints[] = {
        {34, "HINT_ARSENAL_1", "HINT_ARSENAL_3", 3},
        {35, "HINT_BARACKS_1", "HINT_BARACKS_6", 6},
        {36, "HINT_ARENA_1", "HINT_ARENA_3", 3},
        {38, "HINT_DAILY_LOGIN_1", "HINT_DAILY_LOGIN_2", 2},
        {39, "HINT_GYM_1", "HINT_GYM_3", 3},
        {40, "TUT_STEP_TEXT_17", "TUT_STEP_TEXT_20", 4},
        {41, "TUT_STEP_TEXT_21", "TUT_STEP_TEXT_24", 4},
        {42, "HINT_GD_CLAN_1", "HINT_GD_CLAN_4", 4},
        {43, "HINT_GD_CLAN_WAR_1", "HINT_GD_CLAN_WAR_5", 5},
        {44, "HINT_ONLINE_FIGHT_1", "HINT_ONLINE_FIGHT_3", 3},
    };
    for (const auto& hint : hints) {
        SCOPED_TRACE("step " + std::to_string(hint.step));
        closed.clear();
        start(hint.step, {}, /*withNodes=*/false);
        EXPECT_EQ(tutorial()->getShownKey(), hint.first);
        // One tap fewer than there are texts reaches the last one: step 35 needs five taps to get
        // from HINT_BARACKS_1 to HINT_BARACKS_6, and the sixth closes it.
        for (int tap = 1; tap < hint.texts; ++tap) {
            tapOverlay();
        }
        EXPECT_EQ(tutorial()->getShownKey(), hint.last);
        EXPECT_TRUE(closed.empty());
        tapOverlay();
        EXPECT_EQ(closed, std::vector<Galdora::TutorialSteps>{hint.step});
    }
}

TEST_F(TutorialTest, TheBackKeyActsOnlyAtTheBackToMapStep) {
    auto* second = engine::Scene::create();
    auto* barracks = Galdora::LayerExtension::create();
    second->addChild(barracks);
    auto* director = engine::Director::getInstance();
    // A second scene gives the back key something to leave. The tick after the push, and after
    // each key, lets the director change scenes before the running one is read.
    director->pushScene(second);
    frames.tick();
    ASSERT_TRUE(tutorial()->init(2, barracks));
    input.backKey();
    frames.tick();
    EXPECT_EQ(director->getRunningScene(), second) << "the screen keeps the back key";

    // The empty list selects the init() overload that takes nodes. Leaving the barracks scene at
    // this step brings the fixture's first scene back.
    ASSERT_TRUE(tutorial()->init(4, barracks, {}));
    input.backKey();
    frames.tick();
    EXPECT_EQ(director->getRunningScene(), scene);
}

TEST_F(TutorialTest, AMissingScreenStartsNothing) {
    EXPECT_FALSE(tutorial()->init(2, nullptr));
    EXPECT_FALSE(tutorial()->init(3, nullptr, {}));
    EXPECT_EQ(tutorial()->getParent(), nullptr);
}

TEST_F(TutorialTest, TheStepTableHoldsEveryStepOnceInOrder) {
    std::vector<Galdora::TutorialSteps> steps;
    for (const auto& row : TutorialStepsTable::rows()) {
        steps.push_back(row.step);
        // Comparing addresses requires find() to return the table's own row. It also catches
        // duplicates, since two rows with one step could not both be the row found.
        EXPECT_EQ(TutorialStepsTable::find(row.step), &row);
    }
    std::vector<Galdora::TutorialSteps> expected;
    for (int step = 1; step <= 44; ++step) {
        // The table has no step 33, so the numbers 1 to 44 give 43 rows, and find() must return
        // null for 33 as it does for 0.
        if (step != 33) {
            expected.push_back(step);
        }
    }
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(TutorialStepsTable::find(0), nullptr);
    EXPECT_EQ(TutorialStepsTable::find(33), nullptr);
}

}  // namespace
