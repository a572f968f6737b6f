/*
 * Checks the map scene as a whole: which popup it shows, how badges and enabled buildings follow
 * the player's state, the tutorial steps, the side buttons and the handing over of the top bar. A
 * test first shapes the shared state (user, key-value store, notifications, hooks, screen
 * openers), then calls openMap, and later changes take effect through refreshPopup or a posted
 * event. Results are read from the recorded lists opened, errors and messages and from the map's
 * nodes. Since opening the map already runs the popup chain once, the state must be complete
 * before openMap, and the rating counter has moved by the time a test looks.
 */
#include <algorithm>

#include "engine/events/event_dispatcher.h"
#include "engine/storage/key_value_store.h"
#include "game/core/services/notification_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/rating_force_update_popup.h"
#include "game/world/map/world_map_test.h"

namespace {

using Galdora::MapScene;
using Galdora::ScreenOpeners;

class MapSceneTest : public world_test::WorldMapTest {
  protected:
    // The steps' close callbacks hold their map.
    void TearDown() override {
        // Members are destroyed only after TearDown has returned, so callbacks left in the vector
        // would keep their maps beyond the base class's teardown.
        steps.clear();
        WorldMapTest::TearDown();
    }
    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
    static Galdora::NotificationSystem* notifications() {
        return Galdora::NotificationSystem::getInstance();
    }
    // Every building's enabled flag, as a row of 0 and 1.
    static std::string enabledRow(const MapScene* map) {
        std::string row;
        // A character's position is the building type, so a failed comparison shows directly which
        // building differs.
        for (int type = 0; type < Galdora::kBuildingCount; ++type) {
            row += map->getMapBackground()->getBuilding(type).enabled ? '1' : '0';
        }
        return row;
    }
    // Uses the same layout as enabledRow: "00100000000000" means that building 2 alone has its
    // badge showing.
    static std::string badgeRow(const MapScene* map) {
        std::string row;
        for (int type = 0; type < Galdora::kBuildingCount; ++type) {
            row += map->getMapBackground()->getBuilding(type).badge->isVisible() ? '1' : '0';
        }
        return row;
    }
    // Counts the map's direct children of the Popup kind. The cast gives null for plain nodes,
    // which are skipped, and screens of another kind, such as the top bar, do not count either.
    static int popups(const MapScene* map) {
        int count = 0;
        for (const engine::Node* child : map->getChildren()) {
            auto* screen = dynamic_cast<const Galdora::LayerExtension*>(child);
            count += screen && screen->getLayerKind() == Galdora::LayerExtension::Popup ? 1 : 0;
        }
        return count;
    }
    // Tutorial steps started, with their close callbacks.
    struct Step {
        int step;
        std::function<void(int)> onClose;
    };
    // Replaces the hook that starts a step with one that just records it. The step then stays open
    // until the test calls its onClose, so the test decides when the tutorial moves on. It has to
    // run before openMap, which may start a step.
    void recordTutorial() {
        Galdora::MapHooks::get().startTutorialStep = [this](int step, Galdora::LayerExtension*,
                                                            std::function<void(int)> onClose) {
            steps.push_back({step, std::move(onClose)});
        };
    }
    std::vector<Step> steps;
};

TEST_F(MapSceneTest, TheSceneIsNamedAndHoldsTheMapWhenItCanBeMade) {
    giveRoosters();
    engine::Scene* map = MapScene::createScene();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getName(), MapScene::kSceneName);
    EXPECT_EQ(engine::NodeQuery::findAllOf<MapScene>(map).size(), 1u);

    // Without the map skeleton the scene stays empty.
    engine::FileUtils::getInstance()->setSearchPaths({"screens"});
    engine::Scene* empty = MapScene::createScene();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

TEST_F(MapSceneTest, EnteringTakesTheBarAndPlaysTheMapMusic) {
    Galdora::SoundManager::setMusicVolume(100);
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildByName(Galdora::TopBar::kChildName), Galdora::TopBar::getInstance());
    const auto& calls = engine::AudioEngine::getInstance()->getCalls();
    // The recorded calls are searched for the track's name as a part of the text, so the other
    // contents of the call do not matter.
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& call) {
                               return call.find(MapScene::kMapMusic) != std::string::npos;
                           }),
              calls.end());
}

TEST_F(MapSceneTest, ThePopupChainShowsTheFirstThatApplies) {
    giveRoosters();
    user()->playerId = 42;
    Galdora::MapHooks& hooks = Galdora::MapHooks::get();
    ScreenOpeners& openers = ScreenOpeners::get();
    // These three openers share one signature and take the common stub. The two below pass a
    // second argument and need lambdas of their own. The stubs push a real layer because the loop
    // counts the popups on the map.
    for (auto* opener :
         {&openers.leaguePromotionPanel, &openers.piggyBankOfferPopup, &openers.oneTimeOffer}) {
        pushStubPopup(*opener);
    }
    openers.levelupPopup.set([](Galdora::LayerExtension* screen, int) {
        screen->pushPopup(Galdora::LayerExtension::create());
    });
    openers.setNicknamePopup.set([](Galdora::LayerExtension* screen, bool) {
        screen->pushPopup(Galdora::LayerExtension::create());
    });

    // Case n has the steps from n on applicable; the first of them shows.
    struct Case {
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"leaguePromotionPanel object"},
        {"levelupPopup object 0"},
        {"server message"},
        {"setNicknamePopup object false"},
        {"rating"},
        {"piggyBankOfferPopup object"},
        {"oneTimeOffer object"},
        {"nothing"},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        // Names the expected popup in failure messages, since the checks below are shared by all
        // rounds.
        SCOPED_TRACE(cases[n].shown);
        int leagueResult = n <= 0 ? 1 : 0;
        // leagueResult belongs to one round, so both hooks are set again to refer to the new
        // variable. Clearing goes through the second hook, which lets the end of the round see
        // whether the map did it.
        hooks.leagueResult = [&] { return leagueResult; };
        hooks.clearLeagueResult = [&] { leagueResult = 0; };
        user()->levelUpPending = n <= 1;
        // Drops the message of the round before, so that exactly one is waiting in each round.
        notifications()->purge();
        // The key joins the player's id 42 and the message's id 5. A stored 1 marks the message as
        // seen, so from round 3 on it is still delivered but the chain passes over it.
        store()->setIntegerForKey("ServerMessage_42_5", n <= 2 ? 0 : 1);
        Galdora::ServerMessage message;
        message.id = 5;
        message.title = "News";
        message.content = "Hello";
        notifications()->addServerMessage(message);
        user()->name = n <= 3 ? "" : "Rooster Fan";
        // The run itself adds one: 3 becomes 4, which shows the popup, while 0 becomes 1 and lets
        // the chain go on.
        store()->setIntegerForKey(MapScene::kRatingCounterKey, n <= 4 ? 3 : 0);
        store()->setBoolForKey(Galdora::PiggyBankManager::kBrokenKey, n <= 5);
        giveOffer(kNow + 3600);
        // The offer itself is there in every round; this flag decides whether its popup is due.
        chests()->setOfferPopupPending(n <= 6);
        opened.clear();

        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        std::vector<std::string> shown;
        for (const std::string& call : opened) {
            shown.push_back(call);
        }
        // The message box and the rating popup do not go through a screen opener, so they are
        // looked for on the map and the opened list must be empty.
        if (cases[n].shown == "server message") {
            auto boxes = engine::NodeQuery::findAllOf<Galdora::MessageBoxPopup>(map);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0]->getLocalZOrder(), 400);
            // Showing the message also stores it as seen, which keeps it from coming back on the
            // next visit.
            EXPECT_EQ(store()->getIntegerForKey("ServerMessage_42_5"), 1);
            EXPECT_TRUE(shown.empty());
        } else if (cases[n].shown == "rating") {
            EXPECT_NE(map->getChildByName(MapScene::kRatingPopupName), nullptr);
            EXPECT_EQ(store()->getIntegerForKey(MapScene::kRatingCounterKey), 4);
            EXPECT_TRUE(shown.empty());
        } else if (cases[n].shown == "nothing") {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(popups(map), 0);
        } else {
            EXPECT_EQ(shown, (std::vector<std::string>{cases[n].shown}));
            EXPECT_EQ(popups(map), 1);
        }
        // Round 0 starts with 1, so here the map must have cleared the result after showing its
        // panel.
        EXPECT_EQ(leagueResult, 0);
        // The next round opens a map of its own and must not find this one in the scene.
        map->removeFromParent();
    }
}

TEST_F(MapSceneTest, TheRatingPopupShowsOnTheFourthRunOnly) {
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // Opening the map counts as the first run, so three calls of refreshPopup reach the fourth.
    EXPECT_EQ(store()->getIntegerForKey(MapScene::kRatingCounterKey), 1);
    map->refreshPopup();
    map->refreshPopup();
    EXPECT_EQ(store()->getIntegerForKey(MapScene::kRatingCounterKey), 3);
    EXPECT_EQ(map->getChildByName(MapScene::kRatingPopupName), nullptr);
    map->refreshPopup();
    EXPECT_EQ(store()->getIntegerForKey(MapScene::kRatingCounterKey), 4);
    EXPECT_NE(map->getChildByName(MapScene::kRatingPopupName), nullptr);
    // While it shows the chain waits; afterwards the counter only grows.
    map->refreshPopup();
    EXPECT_EQ(store()->getIntegerForKey(MapScene::kRatingCounterKey), 4);
    map->getChildByName(MapScene::kRatingPopupName)->removeFromParent();
    map->refreshPopup();
    EXPECT_EQ(store()->getIntegerForKey(MapScene::kRatingCounterKey), 5);
    EXPECT_EQ(map->getChildByName(MapScene::kRatingPopupName), nullptr);
}

TEST_F(MapSceneTest, TheBackKeyTwiceWithinTwoSecondsAsksBeforeLeaving) {
    giveRoosters();
    // Opening the map raises this to 11, past the 4 at which the rating popup shows, so that popup
    // cannot get in the way. Other tests here do the same.
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    input.backKey();
    // Three seconds are too long, so the second press does not ask. It counts as a new first press
    // instead, and the one after the next two seconds completes the pair.
    engine::Clock::advanceSeconds(3);
    input.backKey();
    frames.runFrames(5);
    EXPECT_EQ(map->getChildByName(MapScene::kExitPopupName), nullptr);

    engine::Clock::advanceSeconds(2);
    input.backKey();
    frames.runFrames(30);
    auto* box =
        dynamic_cast<Galdora::MessageBoxPopup*>(map->getChildByName(MapScene::kExitPopupName));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->getTitleLabel()), "Leave");
    EXPECT_EQ(text(box->getMessageLabel()), "Leave the game?");

    // No: the box closes and the game goes on.
    box->getSecondItem()->activate();
    frames.runFrames(30);
    EXPECT_EQ(map->getChildByName(MapScene::kExitPopupName), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());

    // Yes: the game ends.
    input.backKey();
    frames.runFrames(30);
    box = dynamic_cast<Galdora::MessageBoxPopup*>(map->getChildByName(MapScene::kExitPopupName));
    ASSERT_NE(box, nullptr);
    box->getFirstItem()->activate();
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(MapSceneTest, BadgesFollowThePlayersState) {
    giveRoosters();
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    notifications()->initUINotifications(
        parse(R"({"notifications": [false, false, false, false, false]})"));
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(badgeRow(map), "00000000000000");

    // Times are set one second to either side of kNow: minus one is already over, plus one still
    // runs.
    Galdora::DailyLoginSystem::getInstance()->setNextClaimTime(kNow - 1);
    training()->setCurrentRoomId(1);
    roosters()->getUserRoostersData(1)->setEndTrainTime(kNow - 1);
    notifications()->setUINotification(Galdora::UI_NOTIFICATION_QUESTS, true);
    giveOffer(kNow + 60);
    giveChest(1, 0);
    notifications()->setMapBuildingNotification(2, true);
    notifications()->setMapBuildingNotification(5, true);
    // The row reads: 2 and 5 from the building notifications, 6 from the offer, 7 from the daily
    // claim, 9 from the quests, 11 from the chest and 12 from the finished training.
    map->refreshPopup();
    //                       arena ... tresury
    EXPECT_EQ(badgeRow(map), "00100111010110");

    // A chest being opened and none ready: no badge on the slots; a training not over yet
    // neither.
    giveChest(2, kNow + 600);
    roosters()->getUserRoostersData(1)->setEndTrainTime(kNow + 1);
    map->refreshPopup();
    EXPECT_EQ(badgeRow(map), "00100111010000");
    // Chest 2 is still being opened, but one ready chest is enough to bring back the badge at
    // position 11.
    giveChest(3, kNow - 1);
    map->refreshPopup();
    EXPECT_EQ(badgeRow(map), "00100111010100");

    // A tap on a building drops it from the badge list.
    input.tap(buildingPoint(map, 2));
    EXPECT_FALSE(notifications()->isMapBuildingNotification(2));

    // During the tutorial the badges stay as they are.
    user()->setTutorialStep(3);
    // Building 2 has lost its notification and the daily claim now lies in the future, so the
    // badges at 2 and 7 both have a reason to go. An unchanged row shows that the refresh left
    // them alone.
    Galdora::DailyLoginSystem::getInstance()->setNextClaimTime(kNow + 60);
    map->refreshPopup();
    EXPECT_EQ(badgeRow(map), "00100111010100");
}

TEST_F(MapSceneTest, BuildingsOpenByLevel) {
    giveRoosters();
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    // The entries are indexed by building type. Level 10 meets the 10 of building 1 but not the 11
    // of building 2 or the 20 of building 5. Types 11 to 13 have no entry and are open.
    setUnlockLevels({1, 10, 11, 1, 1, 20, 1, 1, 1, 1, 1});
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // Level 10: the barracks and the clan wait; the coming-soon buildings are off.
    EXPECT_EQ(enabledRow(map), "11010011110111");

    // A level-up shows its popup, names the newly open building and puts a badge on it; the
    // bar's level animation waits until the chain has nothing more to show.
    ScreenOpeners::get().levelupPopup.set([](Galdora::LayerExtension* screen, int) {
        screen->pushPopup(Galdora::LayerExtension::create());
    });
    user()->level = 11;
    user()->levelUpPending = true;
    // Drops whatever was said while the map opened, so the comparison below covers the level-up
    // alone.
    messages.clear();
    map->refreshPopup();
    EXPECT_EQ(messages, (std::vector<std::string>{"Barracks is open now"}));
    EXPECT_TRUE(notifications()->isMapBuildingNotification(2));
    Galdora::gdLabel* level = Galdora::TopBar::getInstance()->getLevelLabel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getNumberOfRunningActions(), 0u);
    map->refreshPopup();
    EXPECT_EQ(level->getNumberOfRunningActions(), 1u);
}

TEST_F(MapSceneTest, ThePlayersFirstVisitStartsTheTutorial) {
    recordTutorial();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // Nothing here gives the player roosters or a step: opening the map sets step 1 by itself and
    // starts it.
    EXPECT_EQ(user()->tutorialStep, 1);
    EXPECT_EQ(enabledRow(map), "00000000000000");
    EXPECT_FALSE(Galdora::TopBar::getInstance()->getBackButton()->isEnabled());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step, 1);

    // Without roosters the arena and the gym ask for one; the others act.
    map->buildingTouched(0);
    map->buildingTouched(12);
    map->buildingTouched(2);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"You need a rooster first", "You need a rooster first"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"inventoryScene"}));

    // Closing step 1 moves the player to step 2 and starts that one at once. Closing step 2 then
    // enables building 2 alone and gives it the badge.
    steps[0].onClose(1);
    EXPECT_EQ(user()->tutorialStep, 2);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].step, 2);
    steps[1].onClose(2);
    EXPECT_EQ(enabledRow(map), "00100000000000");
    EXPECT_EQ(badgeRow(map), "00100000000000");
}

TEST_F(MapSceneTest, TutorialStepsOnReturningToTheMap) {
    recordTutorial();
    giveRoosters();
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    struct Case {
        int step;
        std::string enabled;
        std::vector<int> started;
        int stepAfter;
    };
    // Step 4 leaves just building 3 enabled. Step 24 ends the tutorial: the player's step becomes
    // 0 and all but the coming-soon buildings 4 and 10 open. Steps 25 and 31 start the step after
    // them, while the player's own step stays put as long as the started one is not closed.
    const std::vector<Case> cases = {
        {4, "00010000000000", {}, 4},
        {24, "11110111110111", {}, 0},
        {25, "00000000000000", {26}, 25},
        {31, "", {32}, 31},
        {3, "", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Recorded steps hold their map, so this also lets go of the map of the round before.
        steps.clear();
        user()->setTutorialStep(c.step);
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        if (!c.enabled.empty()) {  // otherwise the map keeps what it had
            EXPECT_EQ(enabledRow(map), c.enabled);
        }
        std::vector<int> started;
        for (const Step& step : steps) {
            started.push_back(step.step);
        }
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(user()->tutorialStep, c.stepAfter);
        if (c.step == 4) {
            EXPECT_FLOAT_EQ(map->getMapBackground()->getZoom(), 1.0f);
        }
        map->removeFromParent();
    }
}

TEST_F(MapSceneTest, TheLeftButtons) {
    giveRoosters();
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    notifications()->initUINotifications(
        parse(R"({"notifications": [true, false, true, false, false]})"));
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->getInboxBadge()->isVisible());
    EXPECT_TRUE(map->getFriendsBadge()->isVisible());

    // The failed assertion leaves just this lambda, not the test, so a missing button is reported
    // and the next press still runs. The tap lands on the button's anchor point.
    auto press = [&](MapScene::ButtonTag tag) {
        engine::ui::Button* button = map->getButton(tag);
        ASSERT_NE(button, nullptr);
        input.tap(button->convertToWorldSpaceAR(engine::Vec2()));
    };
    opened.clear();
    press(MapScene::InboxButton);
    press(MapScene::FriendsButton);
    press(MapScene::SettingsButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"inboxPanel object", "friendPanel object",
                                                "settingsScene object"}));
    // Pressing a button clears both its badge and the stored notification; a badge hidden alone
    // would return with the next refresh of the state.
    EXPECT_FALSE(map->getInboxBadge()->isVisible());
    EXPECT_FALSE(map->getFriendsBadge()->isVisible());
    EXPECT_FALSE(notifications()->getUINotification(Galdora::UI_NOTIFICATION_INBOX_FIRST_TAB));
    EXPECT_FALSE(notifications()->getUINotification(Galdora::UI_NOTIFICATION_FRIEND_REQUESTS));
}

TEST_F(MapSceneTest, TheLiveEventsButtonFollowsTheLiveEvents) {
    giveRoosters();
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine::ui::Button* button = map->getButton(MapScene::LiveOpsButton);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    // Made visible by force, the button still opens nothing: the handler itself checks for a
    // running event and does not rely on the button being hidden.
    button->setVisible(true);
    opened.clear();
    input.tap(button->convertToWorldSpaceAR(engine::Vec2()));
    EXPECT_TRUE(opened.empty());

    // A running event: the next tick shows the button with the time to the events' end.
    using Galdora::LiveOpsType;
    button->setVisible(false);
    // 3661 seconds are 1 hour, 1 minute and 1 second, hence the label "01:01:01".
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::ArenaGoldBonus, 10, kNow - 5, kNow + 3661));
    liveOps()->oneSecondUpdate(1);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(map->getLiveOpsLabel()->isVisible());
    EXPECT_EQ(text(map->getLiveOpsLabel()), "01:01:01");
    input.tap(button->convertToWorldSpaceAR(engine::Vec2()));
    EXPECT_EQ(opened, (std::vector<std::string>{"liveOpsPopup object"}));

    // Sends an event straight through the dispatcher, so type and ended flag can be combined
    // without the live events' own timing.
    auto post = [](LiveOpsType type, bool ended) {
        Galdora::LiveOpsEvent event(type, ended);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    };
    button->setVisible(false);
    post(LiveOpsType::ChestOpeningTime, false);  // not the general tick: nothing changes
    EXPECT_FALSE(button->isVisible());
    // With the ended flag set the button stays available, but there is no time left to show and
    // the label is hidden.
    post(LiveOpsType::GeneralTick, true);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(map->getLiveOpsLabel()->isVisible());
    ASSERT_TRUE(liveOps()->removeLiveOps(LiveOpsType::ArenaGoldBonus));
    post(LiveOpsType::GeneralTick, false);
    EXPECT_FALSE(button->isVisible());

    // Leaving the map drops its listener.
    map->removeFromParent();
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::GymDiscount, 10, kNow - 5, kNow + 60));
    liveOps()->oneSecondUpdate(1);
    EXPECT_FALSE(button->isVisible());
}

}  // namespace

namespace {

TEST_F(MapSceneTest, ReturningFromAPushedScreenTakesTheBarBack) {
    giveRoosters();
    store()->setIntegerForKey(MapScene::kRatingCounterKey, 10);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    Galdora::TopBar* bar = Galdora::TopBar::getInstance();

    {
        engine::Scene* pushed = engine::Scene::create();
        auto* screen = Galdora::LayerExtension::create();
        pushed->addChild(screen);
        engine::Director::getInstance()->pushScene(pushed);
        // The director needs frames to switch scenes before the bar can move to the new screen,
        // and again after the pop.
        frames.runFrames(2);
        bar->changeParent(screen, /*showXpBar=*/false, /*force=*/true,
                          /*showShopShortcuts=*/false);
        EXPECT_EQ(bar->getParent(), screen);
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
    EXPECT_EQ(bar->getParent(), map);
    EXPECT_TRUE(bar->isScheduled(Galdora::TopBar::kOneSecondKey));
    // Three gems count up one by one, which works only if the bar's timers run again after the
    // return. The plain number matches the label as long as it stays below 1,000, where no comma
    // is set.
    user()->gems += 3;
    frames.runSeconds(3);
    EXPECT_EQ(text(bar->getAmountLabel(Galdora::TopBar::GemBar)), std::to_string(user()->gems));

    // The bar's back button reaches the map: twice quickly asks before leaving.
    const engine::Vec2 back = bar->getBackButton()->convertToWorldSpaceAR(engine::Vec2());
    // No clock time is added between the two taps, so they fall within the two seconds of the back
    // key.
    input.tap(back);
    input.tap(back);
    frames.runFrames(2);
    EXPECT_NE(map->getChildByName(MapScene::kExitPopupName), nullptr);
}

}  // namespace
