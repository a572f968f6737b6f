/*
 * Runs the campaign screen frame by frame against a scripted HTTP reply and checks what the player
 * would see: ship, marker, land nodes, popups and the scene on top. A test first sets the
 * progress, then opens the screen, then lets frames or seconds pass, because the screen opens at
 * the position the progress gives and its moves take time. That progress lives in the
 * CampaignSystem singleton, which the screen and the tests share, so it is destroyed before and
 * after each test. The node helpers take zero-based slots for world, district and level, while
 * progress and popups take level ids.
 */
#include "game/world/campaign/campaign_scene.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "game/core/ui/message_box_popup.h"
#include "game/world/campaign/campaign_popup.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/world_map_test.h"
#include "support/temp_dir.h"

namespace {

using Galdora::CampaignPopup;
using Galdora::CampaignScene;
using Galdora::CampaignSystem;
using Galdora::CampaignWorld;
using Reply = engine::ScriptedHttpTransport::Reply;

// The town map setting with the campaign fixtures of tests/fixtures/game/world: the tiled map
// (world 1: a land of four levels and one of two; world 2: one of two, laid right to left),
// the marker skeleton, the sheets, and "game_campaign" answered by the scripted transport with
// the fixture campaign. Level 3 of the first land has no record.
class CampaignSceneTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("campaign");
        // Starts from a system without progress, flags or campaign data, since the singleton would
        // otherwise carry them from one test into the next.
        CampaignSystem::destroyInstance();
        loadCatalogue();
    }
    void TearDown() override {
        CampaignSystem::destroyInstance();
        WorldMapTest::TearDown();
    }
    static CampaignSystem* campaign() { return CampaignSystem::getInstance(); }

    // The "game_campaign" reply carrying the fixture campaign.
    static std::string campaignReply() {
        rapidjson::Document world = fixture("world/campaign/campaign_data.json");
        // The world is pasted in as serialized text, so the reply reaches the screen as a body it
        // has to parse, like a real one.
        return R"({"msg": "OK", "data": {"campaignProgress": {}, "world": )" +
               screen_test_json(world) + "}}";
    }
    static std::string screen_test_json(const rapidjson::Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return buffer.GetString();
    }
    // The player passed the level with that id (0: none yet).
    static void passed(int levelId) {
        // Goes through the same call as a login, so it has to run before openCampaign. The id is
        // the last level passed, not the one to play: passed(2) makes slot 2 of the first land
        // current.
        campaign()->initCampaignProgress(
            parse(R"({"campProgress": )" + std::to_string(levelId) + "}"));
    }
    // The campaign screen pushed in a scene of its own, its reply delivered.
    CampaignScene* openCampaign(Reply reply = Reply::of(200, campaignReply())) {
        // The answer is scripted before the scene exists, so that it is ready whenever the screen
        // sends its request.
        script(engine::HttpRequest::Type::GET, "/game/campaign?lang=en&version=na",
               std::move(reply));
        engine::Scene* campaignScene = CampaignScene::createScene(0);
        EXPECT_NE(campaignScene, nullptr);
        if (!campaignScene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(campaignScene);
        // The campaign layer is expected to be the scene's first child; with anything else there
        // the cast gives null, which the callers assert against.
        auto* screen = dynamic_cast<CampaignScene*>(campaignScene->getChildren().front());
        // A few frames let the pushed scene start running and the scripted reply be delivered. A
        // held reply stays unanswered through them.
        frames.runFrames(3);
        return screen;
    }
    // Leaves the screen for another scene and comes back, as after a fight.
    void reenter() {
        auto* director = engine::Director::getInstance();
        director->pushScene(engine::Scene::create());
        // Frames run on both sides of the pop so that the campaign screen really leaves the stage
        // and then enters again; without them the two scene changes could cancel out unseen.
        frames.runFrames(2);
        director->popScene();
        frames.runFrames(2);
    }
    static engine::Node* levelNode(CampaignScene* screen, int world, int district, int level) {
        // The level is a slot in the land, not an id, and must exist in the list. Slots without a
        // record count too: slot 3 of the first land is level 4.
        return screen->getLandLevelNodes(world, district)[static_cast<size_t>(level)];
    }
    static engine::Vec2 markerAt(CampaignScene* screen, int world, int district, int level) {
        // The marker's position is compared in the map container's coordinates, so the level
        // node's place is converted to the same space.
        return screen->containerPositionOf(levelNode(screen, world, district, level));
    }
    void tapLevel(CampaignScene* screen, int world, int district, int level) {
        engine::Node* node = levelNode(screen, world, district, level);
        // Taps the middle of the node. The point is converted to world space at the moment of the
        // tap, so it stays right when the map has been scrolled.
        input.tap(node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
        frames.runFrames(2);
    }
    static int popupCount(const CampaignScene* screen) {
        int count = 0;
        for (const engine::Node* child : screen->getChildren()) {
            // Looks at direct children only, which is where a level popup is added.
            count += dynamic_cast<const CampaignPopup*>(child) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CampaignSceneTest, AFirstVisitSailsToTheFirstLandAndFadesItsNodesIn) {
    CampaignScene* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    // One request is enough to show the screen; a second would mean that the campaign is asked for
    // twice.
    ASSERT_EQ(http->sent().size(), 1u);
    // The flag is already set while the ship is still under way; inputBlocked is what tells that
    // the sailing goes on.
    EXPECT_TRUE(campaign()->shipArrived);
    EXPECT_TRUE(screen->inputBlocked);
    CampaignWorld* land = screen->getLand(0, 0);
    ASSERT_NE(land, nullptr);
    // Four levels and four dots, drawn level, its dots, next level.
    ASSERT_EQ(land->getNodes().size(), 8u);
    EXPECT_EQ(land->getNodes()[1]->getTag(), CampaignScene::kDotTag);

    // A touch while the ship sails opens nothing.
    tapLevel(screen, 0, 0, 0);
    EXPECT_EQ(popupCount(screen), 0);

    frames.runSeconds(3);
    EXPECT_FALSE(screen->inputBlocked);
    // The map file measures y from the top and the scene from the bottom of a map 960 high, so a
    // waypoint at y 880 ends up at 960 - 880 = 80.
    EXPECT_EQ(screen->getShip()->getPosition(), engine::Vec2(80, 960 - 880));
    for (engine::Node* node : land->getNodes()) {
        EXPECT_TRUE(node->isVisible());
        // Waits for the end state of the appearance: each node, dots included, is back at full
        // scale and not left part way.
        EXPECT_EQ(node->getScaleX(), 1);
    }
    EXPECT_TRUE(screen->getMarker()->isVisible());
    EXPECT_EQ(screen->getMarker()->getPosition(), markerAt(screen, 0, 0, 0));
    // The lands ahead stay hidden.
    EXPECT_FALSE(levelNode(screen, 0, 1, 0)->isVisible());

    // The same tap that did nothing during the voyage now opens a popup, so the earlier refusal
    // came from the blocked input and not from a missed node.
    tapLevel(screen, 0, 0, 0);
    EXPECT_EQ(popupCount(screen), 1);
}

TEST_F(CampaignSceneTest, AWinMovesTheMarkerOnAfterASecondWhenTheScreenIsEnteredAgain) {
    passed(1);
    CampaignScene* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    // With a level already passed there is no first voyage, so the input is free as soon as the
    // reply is in.
    EXPECT_FALSE(screen->inputBlocked);
    EXPECT_EQ(campaign()->getPosition(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(screen->getMarker()->getPosition(), markerAt(screen, 0, 0, 1));
    // The current land: up to and including level 2 open, its dots and later ahead.
    const auto& nodes = screen->getLand(0, 0)->getNodes();
    // One letter per node in drawing order, o for open and a for ahead, so a single comparison
    // shows both the colours and where they change. The four open ones are level 1, the dots after
    // it and level 2.
    std::string colours;
    for (engine::Node* node : nodes) {
        colours += node->getColor() == CampaignWorld::kOpenColor ? 'o' : 'a';
    }
    EXPECT_EQ(colours, "ooooaaaa");

    // Stands in for a won fight: the flag asks the screen to move on at its next entry, which is
    // why the screen is left and entered again.
    campaign()->advancePending = true;
    reenter();
    EXPECT_TRUE(screen->inputBlocked);
    // Still short of the second's wait, so the marker has not left slot 1. The further 0.7 seconds
    // cover the rest of the wait and the move.
    frames.runSeconds(0.9f);
    EXPECT_EQ(screen->getMarker()->getPosition(), markerAt(screen, 0, 0, 1));
    frames.runSeconds(0.7f);
    // Slot 2 is level 3, which has no record; the marker steps onto it all the same, as empty
    // slots are part of the walk.
    EXPECT_EQ(screen->getMarker()->getPosition(), markerAt(screen, 0, 0, 2));
    EXPECT_FALSE(screen->inputBlocked);
    EXPECT_FALSE(campaign()->advancePending);
}

TEST_F(CampaignSceneTest, TheEndOfALandSailsToTheNextOneAndTheMarkerFacesAlongIt) {
    // Level 2 passed puts the position at slot 2, so one step reaches slot 3 and the next leaves
    // the land.
    passed(2);
    CampaignScene* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    screen->goToNextLevel();  // to level 4, the last of the land
    frames.runSeconds(2);
    screen->goToNextLevel();  // to the next land
    EXPECT_TRUE(screen->inputBlocked);
    // Checked early in the voyage: the marker is hidden while the ship is between lands and shows
    // up at the new land's first level afterwards.
    frames.runSeconds(0.1f);
    EXPECT_FALSE(screen->getMarker()->isVisible());
    frames.runSeconds(6);
    EXPECT_FALSE(screen->inputBlocked);
    // The second land's waypoint is at (260, 640) in the map file, which gives y = 960 - 640 = 320
    // here.
    EXPECT_EQ(screen->getShip()->getPosition(), engine::Vec2(260, 960 - 640));
    EXPECT_EQ(screen->getMarker()->getPosition(), markerAt(screen, 0, 1, 0));
    EXPECT_TRUE(levelNode(screen, 0, 1, 1)->isVisible());
    // The map has scrolled along with the voyage: the container sits 960 - 710 = 250 below its
    // origin.
    EXPECT_EQ(screen->getMapContainer()->getPositionY(), -(960.0f - 710.0f));

    // The direction follows how a land is laid out: 1 for the first world's land and -1 for the
    // second world's, which runs right to left.
    EXPECT_EQ(screen->getLand(0, 0)->getTawDirection(), 1);
    EXPECT_EQ(screen->getLand(1, 0)->getTawDirection(), -1);
}

// The first-run tutorial's campaign step: whether its texts are tapped away before or after
// the campaign's reply, the ship sails to the first land once both happened and its levels can
// be touched.
class CampaignTutorialTest : public CampaignSceneTest {
  protected:
    void run(bool closedBeforeReply) {
        user()->tutorialStep = CampaignScene::kTutorialStep;
        std::function<void(int)> closeStep;
        // The hook keeps the closing callback instead of showing texts, so the test decides when
        // the player taps them away.
        Galdora::MapHooks::get().startTutorialStep = [&](int step, Galdora::LayerExtension*,
                                                         std::function<void(int)> onClose) {
            if (step == CampaignScene::kTutorialStep) {
                closeStep = std::move(onClose);
            }
        };
        // The held reply leaves the request open until answerHeld, which makes both orders of
        // reply and closing possible.
        CampaignScene* screen = openCampaign(Reply::held());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(closeStep);
        if (closedBeforeReply) {
            closeStep(CampaignScene::kTutorialStep);
            frames.runFrames(2);
        }
        http->answerHeld(0, Reply::of(200, campaignReply()));
        frames.runFrames(3);
        if (!closedBeforeReply) {
            // The reply alone must not start the voyage while the texts are still up.
            EXPECT_FALSE(campaign()->shipArrived);
            closeStep(CampaignScene::kTutorialStep);
        }
        frames.runSeconds(3);
        EXPECT_TRUE(campaign()->shipArrived);
        EXPECT_FALSE(screen->inputBlocked);
        EXPECT_TRUE(levelNode(screen, 0, 0, 0)->isVisible());
        tapLevel(screen, 0, 0, 0);
        EXPECT_EQ(popupCount(screen), 1);
    }
};

TEST_F(CampaignTutorialTest, TextsTappedAwayBeforeTheReply) {
    run(true);
}

TEST_F(CampaignTutorialTest, TextsTappedAwayAfterTheReply) {
    run(false);
}

// A district the map gives no ship waypoints: the ship stays, the land is entered and the
// input is not held.
TEST_F(CampaignSceneTest, ADistrictWithoutShipWaypointsLeavesTheInputFree) {
    // Declared first so that the folder lives until the end of the test, while the map is read
    // from it.
    testing_support::TempDir folder;
    std::filesystem::create_directories(folder.path() / "CampaignMap");
    std::string map = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("game/world/CampaignMap/CampaignMap.tmx"));
    const std::string waypoint = R"(  <object id="17" name="1-2-1" x="260" y="640"/>)"
                                 "\n";
    // Fails here if the fixture's line is ever worded differently; erasing at npos would throw
    // instead of telling why.
    ASSERT_NE(map.find(waypoint), std::string::npos);
    map.erase(map.find(waypoint), waypoint.size());
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the screen can load it.
    std::ofstream(folder.path() / "CampaignMap" / "CampaignMap.tmx") << map;
    // The edited copy has the same relative name as the fixture map and must be found before it,
    // or the waypoint would still be there.
    engine::FileUtils::getInstance()->addSearchPath(folder.str(), true);

    passed(2);
    CampaignScene* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    screen->goToNextLevel();  // to level 4, the last of the land
    frames.runSeconds(2);
    const engine::Vec2 shipAt = screen->getShip()->getPosition();
    screen->goToNextLevel();  // to the next land, which has no waypoints
    // As long as the voyage gets in the test with waypoints, so input that was blocked for good
    // would show.
    frames.runSeconds(6);
    EXPECT_FALSE(screen->inputBlocked);
    // The ship keeps its place although the position has moved on to the second district.
    EXPECT_EQ(screen->getShip()->getPosition(), shipAt);
    EXPECT_EQ(campaign()->getPosition(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(levelNode(screen, 0, 1, 0)->isVisible());
    tapLevel(screen, 0, 1, 0);
    EXPECT_EQ(popupCount(screen), 1);
}

TEST_F(CampaignSceneTest, AFailedOrEmptyCampaignReplyClosesTheScreen) {
    for (const Reply& reply : {Reply::of(500, R"({"msg": "INTERNAL_ERROR"})"),
                               Reply::of(200, R"({"msg": "OK", "data": {}})")}) {
        SCOPED_TRACE(reply.status);
        // Taken afresh on each pass: the scene on top before opening is the one that must be back
        // afterwards.
        engine::Scene* below = engine::Director::getInstance()->getRunningScene();
        // The returned screen is not used, as it is expected to be closed by the time the frames
        // have run.
        openCampaign(reply);
        frames.runFrames(2);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below);
    }
    // Neither reply may leave a cached version behind, or the next visit would count on data that
    // never came.
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey(CampaignSystem::kVersionKey),
              CampaignSystem::kNoVersion);
}

TEST_F(CampaignSceneTest, TheLevelPopupShowsPassedCurrentAndAheadLevels) {
    passed(2);
    CampaignScene* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    screen->goToNextLevel();  // level 4 (a chest reward) is current
    frames.runSeconds(2);
    // For ids that give no popup the state and badge count are mere fillers, as they are compared
    // only when a popup exists.
    struct Case {
        int levelId;
        bool shown;
        CampaignPopup::LevelState state;
        size_t badges;
    };
    for (const Case& c : std::vector<Case>{{1, true, CampaignPopup::LevelState::Passed, 1},
                                           {2, true, CampaignPopup::LevelState::Passed, 1},
                                           {4, true, CampaignPopup::LevelState::Current, 1},
                                           {5, false, {}, 0},
                                           {99, false, {}, 0}}) {
        SCOPED_TRACE(c.levelId);
        // The popup is never added to the screen here, so this reference holds it while it is
        // examined.
        engine::RefPtr<CampaignPopup> popup(CampaignPopup::create(screen, c.levelId));
        ASSERT_EQ(popup != nullptr, c.shown);
        if (popup) {
            EXPECT_EQ(popup->getState(), c.state);
            EXPECT_EQ(popup->getRewardBadges().size(), c.badges);
            // The battle button belongs to the current level alone; a passed level shows its
            // reward but cannot be fought from here.
            EXPECT_EQ(popup->getBattleButton() != nullptr,
                      c.state == CampaignPopup::LevelState::Current);
        }
    }
}

TEST_F(CampaignSceneTest, BattleNeedsAFreeChestSlotForAChestReward) {
    passed(2);
    CampaignScene* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    screen->goToNextLevel();
    frames.runSeconds(2);
    for (int id = 1; id <= 7; ++id) {
        giveChest(id, 0);
    }
    // The passes build on each other: seven chests leave one slot free, and the eighth, added on
    // the second pass, fills the last.
    for (const int chestCount : {7, 8}) {
        SCOPED_TRACE(chestCount);
        if (chestCount == 8) {
            giveChest(8, 0);
        }
        // The log of opened scenes outlives a pass, so the fight of the first one must not be seen
        // in the second.
        opened.clear();
        // The reference keeps the popup alive after it leaves the screen, so its parent can still
        // be read at the end of the pass.
        engine::RefPtr<CampaignPopup> popup(CampaignPopup::create(screen, 4));
        ASSERT_NE(popup, nullptr);
        screen->pushPopup(popup.get());
        frames.runSeconds(0.5f);
        popup->buttonTouchCallback(popup->getBattleButton(),
                                   engine::ui::Widget::TouchEventType::ENDED);
        frames.runSeconds(0.5f);
        auto* box = dynamic_cast<Galdora::MessageBoxPopup*>(
            screen->getChildByTag(CampaignPopup::kNoSlotMessageTag));
        if (chestCount == 7) {
            EXPECT_EQ(opened, (std::vector<std::string>{"fightSceneLoader 4 4"}));
            EXPECT_EQ(box, nullptr);
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_NE(box, nullptr);
            // Called directly in place of a tap on the message: it opens the chest scene and takes
            // the message away.
            CampaignPopup::onOpenChestSceneCallback(screen);
            frames.runSeconds(0.5f);
            EXPECT_EQ(opened, (std::vector<std::string>{"chestScene"}));
            EXPECT_EQ(screen->getChildByTag(CampaignPopup::kNoSlotMessageTag), nullptr);
        }
        // The popup leaves the screen in both cases, whether the fight starts or the message takes
        // its place.
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

}  // namespace
