/*
 * Drives the map background with simulated touches and checks what comes out: the screens asked
 * for, the error texts, the zoom and the place of the skeleton's origin on the screen. The
 * fixture's openMap supplies the map, input and frames feed it touches and time, and the answers
 * collect in the lists opened and errors. Roosters, unlock levels, view size and hooks are set
 * before openMap, because the checks look at a map that opened with them.
 */
#include <cmath>

#include "engine/events/event_dispatcher.h"
#include "game/world/map/map_background.h"
#include "game/world/map/world_map_test.h"

namespace {

using Galdora::MapBackground;
using Galdora::MapScene;

class MapBackgroundTest : public world_test::WorldMapTest {
  protected:
    // Two fingers moved at once, as a device reports a pinch.
    static void pinch(engine::Vec2 a, engine::Vec2 b, const engine::Vec2& aMove,
                      const engine::Vec2& bMove) {
        // The references keep both touches alive through all three phases, while the events that
        // carry them last for one dispatch.
        engine::RefPtr<engine::Touch> first = engine::Touch::create(0, a);
        engine::RefPtr<engine::Touch> second = engine::Touch::create(1, b);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (auto* touch : {first.get(), second.get()}) {
            engine::EventTouch began(engine::EventTouch::EventCode::BEGAN, {touch});
            dispatcher->dispatchEvent(&began);
        }
        // Both fingers move before the single MOVED event goes out, so a handler sees the whole
        // change of distance at once. Two events would split a spread of 10 points into 5 and 5.
        first->moveTo(a + aMove);
        second->moveTo(b + bMove);
        engine::EventTouch moved(engine::EventTouch::EventCode::MOVED, {first.get(), second.get()});
        dispatcher->dispatchEvent(&moved);
        for (auto* touch : {first.get(), second.get()}) {
            engine::EventTouch ended(engine::EventTouch::EventCode::ENDED, {touch});
            dispatcher->dispatchEvent(&ended);
        }
    }
    // Where the map's origin is on the screen.
    static engine::Vec2 mapOrigin(const MapBackground* map) {
        return map->getSkeleton()->convertToWorldSpace(engine::Vec2());
    }
};

TEST_F(MapBackgroundTest, ATapOnEachBuildingAsksForItsScreen) {
    Galdora::SoundManager::setSoundVolume(100);
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // The pinch test counts its steps from this starting zoom.
    EXPECT_FLOAT_EQ(map->getMapBackground()->getZoom(), 1.3f);

    struct Case {
        int type;
        std::vector<std::string> opened;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {0, {"fightSceneLoader 1 0"}, {}},
        {1, {"arsenalScene"}, {}},
        {2, {"inventoryScene"}, {}},
        {3, {"campaignScene 0"}, {}},
        {4, {}, {"Not open yet"}},  // coming soon: disabled, never locked
        {5, {"clanScene"}, {}},
        {6, {"shopScene 0 0"}, {}},
        {7, {"dailyLoginPanel object"}, {}},
        {8, {}, {}},
        {9, {"questPanel object"}, {}},
        {10, {}, {"Not open yet"}},
        {11, {"chestScene"}, {}},
        {12, {"trainingScene"}, {}},
        {13, {"dungeonScene"}, {}},
    };
    for (const Case& c : cases) {
        // Emptying both lists compares each row with the answer to its own tap alone.
        opened.clear();
        errors.clear();
        input.tap(buildingPoint(map, c.type));
        EXPECT_EQ(opened, c.opened) << "building " << c.type;
        EXPECT_EQ(errors, c.errors) << "building " << c.type;
    }
    // The shop's sound plays with it.
    int shopSounds = 0;
    // Searches the audio calls of the whole test: after fourteen taps the sound must occur exactly
    // once, so no other building may play it.
    for (const std::string& call : engine::AudioEngine::getInstance()->getCalls()) {
        shopSounds += call.find("NU_ShopSFX") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(shopSounds, 1);
}

TEST_F(MapBackgroundTest, ALockedBuildingSaysWhy) {
    giveRoosters();
    // An entry's index is the building type: type 1 needs level 12, and thirteen entries end at
    // index 12. Type 13 lies past the end and shows no lock.
    setUnlockLevels({1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});  // no entry for the treasury
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    const MapBackground* background = map->getMapBackground();
    EXPECT_TRUE(background->getBuilding(1).lock->isVisible());
    EXPECT_FALSE(background->getBuilding(13).lock->isVisible());

    input.tap(buildingPoint(map, 1));
    input.tap(buildingPoint(map, 10));
    EXPECT_EQ(errors, (std::vector<std::string>{"Opens at level 12", "Not open yet"}));
    EXPECT_TRUE(opened.empty());

    // Neither coming-soon building shows a lock; a locked building shows no badge.
    EXPECT_FALSE(background->getBuilding(4).lock->isVisible());
    EXPECT_FALSE(background->getBuilding(10).lock->isVisible());
    map->setBuildingNotificationVisible(1, true);
    map->setBuildingNotificationVisible(10, true);
    EXPECT_FALSE(background->getBuilding(1).badge->isVisible());
    EXPECT_FALSE(background->getBuilding(10).badge->isVisible());
    // The same call does show a badge here, so the refusals above depend on the building.
    map->setBuildingNotificationVisible(2, true);
    EXPECT_TRUE(background->getBuilding(2).badge->isVisible());
}

TEST_F(MapBackgroundTest, TapsMissDragsAndOverlaps) {
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // Arena and arsenal overlap halfway between them: the lower type wins.
    const engine::Vec2 between =
        engine::Vec2::lerp(buildingPoint(map, 0), buildingPoint(map, 1), 0.5f);
    input.tap(between);
    // A single entry also proves that the arsenal, though under the finger as well, does not
    // answer after the arena.
    EXPECT_EQ(opened, (std::vector<std::string>{"fightSceneLoader 1 0"}));

    // A finger that moves more than 10 points is a pan.
    opened.clear();
    const engine::Vec2 arsenal = buildingPoint(map, 1);
    input.drag(arsenal, arsenal + engine::Vec2(11, 0), 1);
    EXPECT_TRUE(opened.empty());
    // Far from every building: nothing.
    input.tap(engine::Vec2(5, 5));
    EXPECT_TRUE(opened.empty());
    // A coming-soon building would answer with an error and leave opened empty, so both lists are
    // needed.
    EXPECT_TRUE(errors.empty());
}

TEST_F(MapBackgroundTest, PinchZoomsWithinItsLimits) {
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    MapBackground* background = map->getMapBackground();

    // Spreading the fingers by 10 points zooms in by 0.2.
    pinch({200, 130}, {280, 130}, {-5, 0}, {5, 0});
    EXPECT_NEAR(background->getZoom(), 1.5f, 1e-4);
    // A pinch that would go beyond 2.0, or below 1.0, changes nothing.
    pinch({200, 130}, {280, 130}, {-15, 0}, {15, 0});
    EXPECT_NEAR(background->getZoom(), 1.5f, 1e-4);
    // From 280 down to 240 is 40 points, or 0.8 less, which would give 0.7.
    pinch({100, 130}, {380, 130}, {20, 0}, {-20, 0});
    EXPECT_NEAR(background->getZoom(), 1.5f, 1e-4);
    // Closing them zooms out; under a point of change does nothing.
    pinch({200, 130}, {280, 130}, {5, 0}, {-5, 0});
    EXPECT_NEAR(background->getZoom(), 1.3f, 1e-4);
    pinch({200, 130}, {280, 130}, {0.4f, 0}, {0, 0});
    EXPECT_NEAR(background->getZoom(), 1.3f, 1e-4);
}

TEST_F(MapBackgroundTest, PanningStaysInsideTheSlackOfTheZoom) {
    giveRoosters();
    setView(1024, 768);  // 480 x 360: no correction for a short view
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    MapBackground* background = map->getMapBackground();
    const engine::Vec2 centre(240, 180);

    // Zoom 1.0 leaves no slack, so a drag of 200 by 150 points ends with the origin at the centre.
    background->scaleBackground(1.0f, centre);
    input.drag({100, 100}, {300, 250}, 4);
    frames.runFrames(30);
    EXPECT_NEAR(mapOrigin(background).x, centre.x, 1e-3);
    EXPECT_NEAR(mapOrigin(background).y, centre.y, 1e-3);

    // At zoom 2.0 the map moves by at most half the view each way.
    background->scaleBackground(2.0f, centre);
    // Finger movement is divided by the zoom: 600 by 450 points ask for 300 by 225. Both exceed
    // the limits of 240 and 180, so it is the clamp that stops the map.
    input.drag({0, 0}, {600, 450}, 10);
    // Two seconds of frames let the inertia run out; it must not carry the map past the limit
    // either.
    frames.runFrames(120);
    EXPECT_NEAR(mapOrigin(background).x, centre.x + 240, 1e-3);
    EXPECT_NEAR(mapOrigin(background).y, centre.y + 180, 1e-3);
    input.drag({600, 450}, {-600, -450}, 10);
    frames.runFrames(120);
    EXPECT_NEAR(mapOrigin(background).x, centre.x - 240, 1e-3);
    EXPECT_NEAR(mapOrigin(background).y, centre.y - 180, 1e-3);
}

TEST_F(MapBackgroundTest, APanCarriesOnAndSlowsDown) {
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    MapBackground* background = map->getMapBackground();
    background->scaleBackground(2.0f, {240, 135});
    const engine::Vec2 start = mapOrigin(background);
    input.touchBegan({200, 130});
    input.touchMoved({206, 130});
    // This tick closes the frame of the first 6 points. Without it they would join the next 30 and
    // raise the inertia to 36 / 6 = 6.
    frames.tick();
    // 30 points in one frame: 30 / (1/60 s x 360) = 5 points a frame of inertia.
    input.touchMoved({236, 130});
    input.touchEnded({236, 130});
    const float afterLift = mapOrigin(background).x;
    // Both moves count: 6 + 30 = 36 finger points, halved by the zoom of 2.0 to 18.
    EXPECT_FLOAT_EQ(afterLift, start.x + 36 / 2.0f);
    frames.tick();
    const float first = mapOrigin(background).x - afterLift;
    frames.tick();
    const float second = mapOrigin(background).x - afterLift - first;
    EXPECT_NEAR(first, 5, 0.05);  // the first step adds a little too
    // The inertia is divided by 1.1 a frame, so 5 points are followed by about 4.5.
    EXPECT_NEAR(second, first / 1.1f, 1e-3);
    frames.runSeconds(3);
    // Truncating accepts a remainder below one point in either direction.
    EXPECT_EQ(std::trunc(background->getVelocity().x), 0);
}

TEST_F(MapBackgroundTest, NamesFadeInWithTheZoom) {
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    MapBackground* background = map->getMapBackground();
    const Galdora::gdLabel* arena = background->getBuilding(0).label;
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(text(arena), "Arena");
    background->scaleBackground(1.2f, {240, 135});
    EXPECT_EQ(arena->getOpacity(), 0);
    background->scaleBackground(2.0f, {240, 135});
    EXPECT_EQ(arena->getOpacity(), 228);
    // The coming-soon buildings carry a sign instead of a name.
    EXPECT_EQ(background->getBuilding(4).label, nullptr);
    EXPECT_NE(engine::NodeQuery::findByText(background->getBuilding(4).name, " Coming soon "),
              nullptr);
}

TEST_F(MapBackgroundTest, TheClanBuildingShowsTheClansState) {
    Galdora::MapHooks& hooks = Galdora::MapHooks::get();
    int64_t clanId = 0;
    int warStatus = 0;
    // The hooks read the two locals by reference, so a new value counts at the map's next query.
    // They are in place before openMap because the first check concerns the animation chosen on
    // opening.
    hooks.clanId = [&] { return clanId; };
    hooks.ownClanWarStatus = [&] { return warStatus; };
    giveRoosters();
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    auto clanAnimation = [&] {
        return map->getMapBackground()->getSkeleton()->getCurrent(0)->getAnimationName();
    };
    EXPECT_EQ(clanAnimation(), "clan_disable");
    clanId = 7;
    map->updateOnClanJoinGlobalChatPopup();
    EXPECT_EQ(clanAnimation(), "clan_enable");
    warStatus = 2;
    map->updateOnClanJoinGlobalChatPopup();
    EXPECT_EQ(clanAnimation(), "clan_enable_war");
    EXPECT_FLOAT_EQ(map->getMapBackground()->getSkeleton()->getCurrent(12)->getTimeScale(), 0.6f);
}

}  // namespace
