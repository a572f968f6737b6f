/*
 * Drives the shared TutorialPanel through its life: it is filled with a text key and perhaps a
 * node, placed on a screen, tapped through its texts, then closed or purged. At a given tap count
 * the panel takes the node as its own child, and closing, refilling or purging has to return it to
 * its old parent. The panel outlives a single test step, so tests that loop over variants purge it
 * or reset the callback counter between them. Positions rely on the fixture's holder, which sits
 * at (100, 50) on the screen.
 */
#include "game/world/tutorial/tutorial_panel.h"

#include <gtest/gtest.h>

#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/world/tutorial/tutorial_test.h"
#include "game/world/world_services.h"

namespace {

using Galdora::TutorialPanel;

// The older panel on the plain screen of TutorialTest, its callback counted in `called`.
class TutorialPanelTest : public tutorial_test::TutorialTest {
  protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // Gives states 0 to 5 a token named after the event; 6 and 7 stay without one, which the
        // event test below relies on.
        for (int state = 0; state <= 5; ++state) {
            const std::string name = "tutorial_" + std::to_string(state);
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        // A fatal failure in SetUp keeps the test body from running with a null panel.
        ASSERT_NE(panel(), nullptr) << "the panel's sheets and guide are in the fixtures";
    }
    static TutorialPanel* panel() { return TutorialPanel::getInstance(); }
    // Opens the panel on the screen as the screens do, and lets the bubble settle.
    void open(const std::string& key, engine::Node* node, bool closeOnTap, bool nodeTakesTouch,
              int liftCount) {
        // Closing first sends home a node lifted by an earlier opening and ends a slide still
        // under way, so a test can call this repeatedly.
        panel()->closeTutorialPanel();
        panel()->init(key, node, closeOnTap, nodeTakesTouch, liftCount);
        panel()->setCallBack([this] { ++called; });
        panel()->placeOn(screen);
        frames.runSeconds(0.3f);
    }
    bool panelShown() const { return panel()->getParent() == screen; }

    int called = 0;
};

TEST_F(TutorialPanelTest, TheWelcomeChainLiftsTheNodeWithItsThirdText) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40), 7);
    // The opening counts as tap 1, so a lift count of 3 means the node moves on the second real
    // tap, together with the third text.
    open("TUT_WELCOME_01", button, /*closeOnTap=*/false, /*nodeTakesTouch=*/false, 3);
    EXPECT_TRUE(panel()->getBubble().isOpen());
    EXPECT_EQ(button->getParent(), holder);

    tapOverlay();
    EXPECT_EQ(panel()->getTextKey(), "TUT_WELCOME_02");
    EXPECT_EQ(button->getParent(), holder);
    tapOverlay();
    EXPECT_EQ(panel()->getTextKey(), "TUT_FIRST_CREATE_ROOSTER");
    ASSERT_EQ(button->getParent(), panel()) << "lifted at once with this text";
    // The holder's offset is added to the button's own place: 30 + 100 and 40 + 50.
    EXPECT_EQ(button->getPosition(), engine::Vec2(130, 90)) << "at its place on the screen";
    EXPECT_TRUE(panel()->getBubble().isOpen());
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(called, 0);

    // Closing puts the node back where it was, on its parent, at its z-order.
    panel()->closeTutorialPanel();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(button->getParent(), holder);
    EXPECT_EQ(button->getPosition(), engine::Vec2(30, 40));
    EXPECT_EQ(button->getLocalZOrder(), 7);
    // A real tap shows that the button works again and that the closed panel no longer takes
    // touches.
    input.tap(holder->convertToWorldSpace(button->getPosition()));
    EXPECT_EQ(pressed, 1);
}

TEST_F(TutorialPanelTest, AnEmptyTextLiftsTheNodeAtOnceWithoutABubble) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    // With lift count 1 the opening itself is enough, so no tap is needed before the node moves.
    open("", button, false, false, 1);
    EXPECT_EQ(button->getParent(), panel());
    EXPECT_FALSE(panel()->getBubble().isOpen());
    const auto* bubble = panel()->getBubble().getBubble();
    EXPECT_LE(bubble->getPositionY() + bubble->getContentSize().height, 0) << "below the screen";
}

TEST_F(TutorialPanelTest, ALiftedNodeThatTakesTheTouchGetsItAndCallsBack) {
    engine::ui::Button* lifted = addButton(engine::Vec2(30, 40));
    engine::ui::Button* under = addButton(engine::Vec2(150, 40));
    open("TUT_REPAIR_FIRST", lifted, false, /*nodeTakesTouch=*/true, 2);
    EXPECT_EQ(lifted->getParent(), holder);

    // The second tap lifts the node and sends the bubble and the guide away.
    tapOverlay();
    ASSERT_EQ(lifted->getParent(), panel());
    EXPECT_FALSE(panel()->getBubble().isOpen());
    EXPECT_FALSE(panel()->getBubble().isGuideOpen());
    EXPECT_EQ(called, 0);

    // Once the node is lifted, the panel still swallows touches beside it: neither the covered
    // button nor the callback may react.
    input.tap(holder->convertToWorldSpace(under->getPosition()));
    EXPECT_EQ(pressed, 0) << "a node under the panel";
    EXPECT_EQ(called, 0);
    input.tap(panel()->convertToWorldSpace(lifted->getPosition()));
    EXPECT_EQ(pressed, 1) << "the touch went through to the node";
    EXPECT_EQ(called, 1);
}

TEST_F(TutorialPanelTest, TheTapThatCloses) {
    // In the normal case the panel is still on the screen right after the tap and gone 0.25
    // seconds later. With the pause flag it has to be gone at once, so the remaining wait is zero.
    const struct {
        const char* name;
        bool pauseScene;
        float leftAfter;
    } cases[] = {{"sliding away", false, 0.25f}, {"pause scene", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        called = 0;
        open("TUT_TREASURY_FIRST", nullptr, /*closeOnTap=*/true, false, 1);
        panel()->setIsPauseScene(c.pauseScene);
        tapOverlay();
        EXPECT_EQ(called, 1) << "the callback runs with the tap";
        EXPECT_EQ(panelShown(), c.leftAfter > 0);
        frames.runSeconds(c.leftAfter);
        EXPECT_FALSE(panelShown());
    }
}

TEST_F(TutorialPanelTest, AClosingPanelOpenedAgainStays) {
    open("TUT_TOUR_SECOND", nullptr, true, false, 1);
    tapOverlay();
    // The screen's callback opens the next explanation before the slide ends.
    open("TUT_CLAN_FIRST", nullptr, true, false, 1);
    // Half a second is longer than the slide, so a removal left over from the first closing would
    // have struck by now.
    frames.runSeconds(0.5f);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel()->getTextKey(), "TUT_CLAN_FIRST");
}

TEST_F(TutorialPanelTest, FillingThePanelAgainSendsALiftedNodeHomeFirst) {
    engine::ui::Button* first = addButton(engine::Vec2(30, 40), 7);
    // Calls init directly because open() closes the panel first and would hide what is tested
    // here.
    panel()->init("", first, false, false, 1);
    panel()->placeOn(screen);
    ASSERT_EQ(first->getParent(), panel());
    // The next explanation without a close in between.
    panel()->init("TUT_TOUR_FIRST", nullptr, true, false, 1);
    EXPECT_EQ(first->getParent(), holder);
    EXPECT_EQ(first->getPosition(), engine::Vec2(30, 40));
    EXPECT_EQ(first->getLocalZOrder(), 7);
}

TEST_F(TutorialPanelTest, WithoutANodeOrCloseEveryTapCallsBack) {
    // Two texts and three taps: the first tap only moves to the second text, the other two call
    // back. The count ends at 4 because the opening is included.
    open("TUT_SECRET_SHOP_01", nullptr, false, false, 1);
    tapOverlay();
    EXPECT_EQ(panel()->getTextKey(), "TUT_SECRET_SHOP_02");
    EXPECT_EQ(called, 0);
    tapOverlay();
    tapOverlay();
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel()->getTapCount(), 4);
}

TEST_F(TutorialPanelTest, MainMenuModeCallsBackOnTheTapsAfterTheLift) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    open("TUT_MAIN_MENU", button, false, false, 2);
    // Set after the opening and before the taps. The tap that lifts the node must not call back;
    // the one after it must.
    panel()->setIsMainMenuPopup(true);
    tapOverlay();
    EXPECT_EQ(button->getParent(), panel());
    EXPECT_EQ(called, 0);
    tapOverlay();
    EXPECT_EQ(called, 1);
}

TEST_F(TutorialPanelTest, TheHealthPotionIsLiftedAtItsOwnX) {
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    open("TUT_FORGET_HEALTH_POTION_2", button, false, false, 2);
    tapOverlay();
    ASSERT_EQ(button->getParent(), panel());
    // Only x is special for this text: 279 replaces 30 + 100, while y is still 40 + 50. The way
    // home uses the stored place and is not affected.
    EXPECT_EQ(button->getPosition(), engine::Vec2(279, 90));
    panel()->closeTutorialPanel();
    EXPECT_EQ(button->getPosition(), engine::Vec2(30, 40));
}

TEST_F(TutorialPanelTest, TheSecondStepLiftsTheSecondNodeInTheFirstsPlace) {
    engine::ui::Button* first = addButton(engine::Vec2(30, 40));
    engine::ui::Button* second = addButton(engine::Vec2(60, 40));
    panel()->initMainMenuLeftButtons("", first, second, false, 1);
    panel()->placeOn(screen);
    ASSERT_EQ(first->getParent(), panel());
    // Swaps the nodes without a tap: the first returns to the holder before the panel closes, and
    // the second is lifted to 60 + 100, 40 + 50.
    panel()->setSecondStep();
    EXPECT_EQ(first->getParent(), holder);
    EXPECT_EQ(first->getPosition(), engine::Vec2(30, 40));
    EXPECT_EQ(second->getParent(), panel());
    EXPECT_EQ(second->getPosition(), engine::Vec2(160, 90));
    panel()->closeTutorialPanel();
    EXPECT_EQ(second->getParent(), holder);
}

TEST_F(TutorialPanelTest, TheHandShowsOnlyDuringTheFirstRunTutorial) {
    const struct {
        Galdora::TutorialSteps step;
        bool shown;
    } cases[] = {{0, false}, {34, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // A fresh panel per case, so a hand shown for one step cannot carry over into the next.
        TutorialPanel::purge();
        user()->setTutorialStep(c.step);
        // The first opening, at its second sub-step: the hand of the rooster creation.
        open("TUT_WELCOME_01", addButton(engine::Vec2(30, 40)), false, false, 3);
        panel()->setTutorialState(0);
        tapOverlay();
        EXPECT_FALSE(panel()->getHand()->isVisible()) << "sub-step 1 has no hand";
        tapOverlay();
        ASSERT_EQ(panel()->getSubStep(), 2);
        // The panel's state and sub-step are the same in all three cases, so the player's saved
        // step alone decides: 3 shows the hand, 0 and 34 do not.
        EXPECT_EQ(panel()->getHand()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(panel()->getHand()->getPosition(), engine::Vec2(152.27f, 59.65f));
            EXPECT_TRUE(panel()->getHand()->isFlippedX());
        }
    }
}

TEST_F(TutorialPanelTest, TheAccountButtonShowsAtTheSecondSubStepOfTheIranEdition) {
    for (const char* flavor : {"global", "iran"}) {
        SCOPED_TRACE(flavor);
        TutorialPanel::purge();
        // The flavor is loaded while no panel exists, so the one created by open() is built under
        // it.
        services_test::ServicesTest::loadOptions("en", flavor);
        open("TUT_WELCOME_01", addButton(engine::Vec2(30, 40)), false, false, 3);
        panel()->setTutorialState(0);
        tapOverlay();
        EXPECT_FALSE(panel()->getHaveAccountButton()->isVisible());
        tapOverlay();
        const bool iran = std::string(flavor) == "iran";
        ASSERT_EQ(panel()->getHaveAccountButton()->isVisible(), iran);
        if (iran) {
            const auto* button = panel()->getHaveAccountButton();
            input.tap(panel()->convertToWorldSpace(button->getPosition()));
            EXPECT_EQ(opened,
                      std::vector<std::string>{"migrationEnterCodePopup object MIGRATE_ACCOUNT"});
            // The opening and two overlay taps make 3; the tap on the button must not advance the
            // panel as well.
            EXPECT_EQ(panel()->getTapCount(), 3) << "the button's tap is its own";
        }
    }
}

TEST_F(TutorialPanelTest, ANewStateSendsItsEventOnce) {
    // The repeated 0 sends nothing, and 6 and 7 have no token. They still count as changes of
    // state, so the 5 after 7 is new again and is sent a second time.
    for (int state : {0, 0, 3, 6, 5, 7, 5}) {
        panel()->setTutorialState(state);
    }
    EXPECT_EQ(trackedEvents(),
              (std::vector<std::string>{"tutorial_0", "tutorial_3", "tutorial_5", "tutorial_5"}));
    EXPECT_EQ(panel()->getTutorialState(), 5);
}

// The openers the fight's screens reach the panel by: a close function that a screen can take
// back when it leaves, so the panel never calls a screen that is gone.
TEST_F(TutorialPanelTest, TheOpenersOpenWithACloseFunctionAndTakeItBack) {
    Galdora::WorldServices::install();
    Galdora::ScreenOpeners& openers = Galdora::ScreenOpeners::get();
    openers.tutorialPanelWithCallback(screen, "TUT_FIGHT_SPHERES", [this] { ++called; });
    frames.runSeconds(0.3f);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(panel()->getTextKey(), "TUT_FIGHT_SPHERES");
    tapOverlay();
    EXPECT_EQ(called, 1);
    frames.runSeconds(0.3f);
    EXPECT_FALSE(panelShown());

    openers.tutorialPanelWithCallback(screen, "TUT_BLOW_UP_FIGHT", [this] { ++called; });
    frames.runSeconds(0.3f);
    // Unlike a closing tap, this removes the panel at once and drops the function without running
    // it.
    openers.closeTutorialPanel();
    EXPECT_FALSE(panelShown());
    // The next screen's explanation, opened without a function of its own.
    openers.tutorialPanel(screen, "TUT_TOUR_FIRST");
    frames.runSeconds(0.3f);
    tapOverlay();
    EXPECT_EQ(called, 1) << "the function taken back never runs";

    // A screen that left without taking its function back: the next plain explanation still
    // does not call it.
    openers.tutorialPanelWithCallback(screen, "TUT_FIGHT_SPHERES", [this] { ++called; });
    // Opened over a panel that is still up, with no close in between, so the plain opening itself
    // has to drop the old function.
    openers.tutorialPanel(screen, "TUT_TOUR_FIRST");
    frames.runSeconds(0.3f);
    tapOverlay();
    EXPECT_EQ(called, 1);

    openers.tutorialPanelState(5);
    EXPECT_EQ(panel()->getTutorialState(), 5);
}

TEST_F(TutorialPanelTest, TheBackKeyLeavesThePanelUp) {
    // The panel would close on a tap, which shows that the back key is not treated as one.
    open("TUT_TOUR_FIRST", nullptr, true, false, 1);
    input.backKey();
    frames.tick();
    EXPECT_TRUE(panelShown());
}

TEST_F(TutorialPanelTest, LogoutReleasesThePanelAndSendsItsNodeHome) {
    Galdora::WorldServices::install();
    engine::ui::Button* button = addButton(engine::Vec2(30, 40));
    // The empty text lifts the button at once, so the purge happens while the panel holds a node
    // of the screen.
    open("", button, false, false, 1);
    ASSERT_EQ(button->getParent(), panel());
    Galdora::ServiceHooks::get().purgeTutorialPanel();
    // Asks hasInstance() because getInstance() would create a new panel.
    EXPECT_FALSE(TutorialPanel::hasInstance());
    EXPECT_EQ(button->getParent(), holder);
    EXPECT_EQ(screen->getChildrenCount(), 1u) << "only the holder is left";
}

// Both overlays are one object each for the process: one left behind on a screen that went
// away still takes the taps of the next screen.
TEST_F(TutorialPanelTest, BothOverlaysOutliveTheScreensTheyWereOn) {
    // Replaces the fixture's screen so that later calls of open() and tapOverlay() work on the new
    // one. The holder goes with the old screen, so no buttons are added after this.
    const auto nextScreen = [this] {
        screen->removeFromParent();
        frames.tick();
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        frames.tick();
    };

    ASSERT_TRUE(tutorial()->init(34, screen));
    nextScreen();
    start(34);
    tapOverlay();
    // One tap must advance the hint by one text; an overlay left on the old screen would have
    // disturbed that.
    EXPECT_EQ(tutorial()->getShownKey(), "HINT_ARSENAL_2");
    // The overlay is closed before the panel's turn, or it would take the taps meant for the
    // panel.
    tutorial()->closeThisNow();

    open("TUT_CLAN_FIRST", nullptr, true, false, 1);
    nextScreen();
    open("TUT_CLAN_FIRST", nullptr, true, false, 1);
    tapOverlay();
    // The panel closes on tap only after its last text, so here the tap leads on to the second
    // one.
    EXPECT_EQ(panel()->getTextKey(), "TUT_CLAN_SECOND");
}

}  // namespace
