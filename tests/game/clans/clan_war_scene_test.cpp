// The clan war scene: phases and countdown, rosters, socket fight results, the war map on
// coming back, and a war that is over when the scene is built.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/clock.h"
#include "game/clans/clan_screens_test.h"
#include "game/clans/war/gd_clan_list_node.h"
#include "game/clans/war/gd_clan_war_scene.h"
#include "game/core/screens/request_hooks.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Flag;
using clans_test::Reply;
using clans_test::Type;
using Galdora::GDClanListNode;
using Galdora::GDClanWarScene;

// Each test caches both clans with war times around the test clock, pushes the scene with pushWar
// and then drives it by ticks, socket events or scene changes. The clans must be cached before the
// scene is created, because it is built from them.
class ClanWarSceneTest : public ClanScreensTest {
  protected:
    // The end of the preparation, two seconds after the test clock's start.
    static constexpr int64_t kT0 = kNow + 2;

    void SetUp() override {
        ClanScreensTest::SetUp();
        // Messages are kept as text, so a test can count and search them without looking for nodes
        // on the screen.
        Galdora::RequestHooks::get().showMessage = [this](const std::string& text) {
            toasts.push_back(text);
        };
    }
    // The own clan with the player and member 21, the opponent 6 with 31 and 32; the war
    // times relative to the test clock.
    void cacheWar(int64_t preparationEnd, int64_t warEnd, int64_t cooldownEnd) {
        const std::string me = std::to_string(kMe);
        // The three times are the ends of the phases in order: preparation, war, cooldown. With
        // kNow - 10, kNow + 3600 and kNow + 7200 the war has been running for ten seconds.
        const std::string times = "[" + std::to_string(preparationEnd) + "," +
                                  std::to_string(warEnd) + "," + std::to_string(cooldownEnd) + "]";
        ASSERT_TRUE(clans()->setClanDetail(
            parse(R"({"id":5,"name":"Red Combs","faction":1,"flag":3,"warTimes":)" + times +
                  R"(,"members":[{"id":)" + me + R"(,"name":"Me","role":0,"warInclude":true},)"
                  R"({"id":21,"name":"Ana","warInclude":true}]})"),
            Flag::ownClan));
        ASSERT_TRUE(clans()->setClanDetail(
            parse(R"({"id":6,"name":"Blue Wings","faction":0,"flag":7,"members":[)"
                  R"({"id":31,"name":"Kian","warInclude":true},)"
                  R"({"id":32,"name":"Lia","warInclude":true}]})"),
            Flag::warOpponent));
    }
    // The war scene pushed over the running scene, on the stage.
    GDClanWarScene* pushWar() {
        engine::Scene* war = GDClanWarScene::createScene();
        // EXPECT is used with a manual return because ASSERT macros only work in functions that
        // return void.
        EXPECT_NE(war, nullptr);
        if (!war) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(war);
        frames.runFrames(2);
        // createScene returns a plain engine scene with the war scene as a node inside it, so the
        // typed pointer has to be searched for.
        const auto screens = engine::NodeQuery::findAllOf<GDClanWarScene>(war);
        return screens.empty() ? nullptr : screens.front();
    }
    static GDClanListNode* opponents(const GDClanWarScene* scene) {
        // The panel can hold both rosters, and only the opponents' has a row for 31. Call this
        // again after anything that may rebuild the rosters, since an older pointer may then be
        // stale.
        for (auto* roster : engine::NodeQuery::findAllOf<GDClanListNode>(scene->getPanel())) {
            if (roster->findRow(31)) {
                return roster;
            }
        }
        return nullptr;
    }
    static void hear(const std::string& message) {
        // The event goes through the director's dispatcher, so the war scene hears it only while
        // its listener is registered there.
        Galdora::CustomSocketEvent event(message, Galdora::SocketEventType::ClanWarFightEnded);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    // One second of the server clock and of the frame.
    static void tick() {
        // Both clocks must move: the phase depends on the server time, while the scene's own
        // update runs on the frame time. The server clock goes first, so that the frame already
        // sees the new second.
        engine::Clock::advanceSeconds(1);
        engine::Director::getInstance()->mainLoop(1.0f);
    }

    std::vector<std::string> toasts;
};

TEST_F(ClanWarSceneTest, ThePhaseChangesOnceAtTheEndOfThePreparation) {
    cacheWar(kT0, kT0 + 3600, kT0 + 7200);
    GDClanWarScene* war = pushWar();
    ASSERT_NE(war, nullptr);
    // Status 1 is the preparation and 2, checked further down, is the war.
    EXPECT_EQ(war->getWarStatus(), 1);
    EXPECT_NE(war->getPhaseLabel()->getDisplayText().find("Preparation"), std::string::npos);
    GDClanListNode* before = opponents(war);
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->findRow(31)->isTouchEnabled()) << "no fights while preparing";

    // These pointers are kept only to be compared. A rebuild may have destroyed the roster behind
    // an earlier one, so they must not be dereferenced.
    std::vector<GDClanListNode*> rosters;
    // The preparation ends at kNow + 2. The second tick lands exactly on it and changes nothing;
    // the third, at kNow + 3, is the first second past it and swaps the roster.
    for (int second = 1; second <= 3; ++second) {  // kNow + 1, t0, t0 + 1
        tick();
        rosters.push_back(opponents(war));
    }
    EXPECT_EQ(rosters[0], before);
    EXPECT_EQ(rosters[1], before) << "t0 is still the preparation";
    EXPECT_NE(rosters[2], before) << "rebuilt once the war began";
    // A fourth tick shows that the rebuild is tied to crossing the boundary and is not repeated on
    // each second of the war.
    tick();
    EXPECT_EQ(opponents(war), rosters[2]) << "one rebuild per boundary";
    EXPECT_EQ(war->getWarStatus(), 2);
    EXPECT_TRUE(opponents(war)->findRow(31)->isTouchEnabled());
    EXPECT_NE(war->getPhaseLabel()->getDisplayText().find("War"), std::string::npos);

    // The tap goes to the rebuilt roster and shows that its rows really lead to a fight, beyond
    // the touch flag checked above.
    opened.clear();
    tapNode(opponents(war)->findRow(31));
    EXPECT_EQ(opened, std::vector<std::string>{"fightSceneLoader 5 31"});
}

TEST_F(ClanWarSceneTest, AFightOfOtherMembersIsToastedAndRebuilds) {
    // The preparation is already over, so no phase change can rebuild the rosters during this
    // test. A new roster can only come from a socket message.
    cacheWar(kNow - 10, kNow + 3600, kNow + 7200);
    GDClanWarScene* war = pushWar();
    ASSERT_NE(war, nullptr);
    GDClanListNode* before = opponents(war);

    const auto socket = [&](int64_t attacker, int64_t defender) {
        hear(R"({"type":11,"content":{"playerId":)" + std::to_string(attacker) +
             R"(,"oppnentPlayerId":)" + std::to_string(defender) + R"(,"win":1}})");
    };
    // The player's own fight comes first, while no toast has been shown and the first roster is
    // still in place, so that both can be checked as unchanged.
    socket(kMe, 31);
    EXPECT_TRUE(toasts.empty()) << "the player's own fight";
    EXPECT_EQ(opponents(war), before);
    // Opponent 99 is not among the cached members. The fight is still announced, with the name Ana
    // found through the attacker's id 21.
    socket(21, 99);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_NE(toasts[0].find("Ana"), std::string::npos) << toasts[0];
    EXPECT_NE(opponents(war), before) << "rebuilt";
    hear(R"({"type":11})");
    EXPECT_EQ(toasts.size(), 1u) << "no content";
}

TEST_F(ClanWarSceneTest, ComingBackAsksForTheWarMap) {
    cacheWar(kNow - 10, kNow + 3600, kNow + 7200);
    // The reply is scripted before the scene is pushed and is held back, so the test looks at the
    // request alone and not at what an answer would change.
    script(Type::POST, "/gdclan/war/map", Reply::held());
    opened.clear();
    GDClanWarScene* war = pushWar();
    ASSERT_NE(war, nullptr);
    EXPECT_TRUE(http->sent().empty()) << "the first entering sends nothing";
    EXPECT_NE(std::find(opened.begin(), opened.end(), "topBar object true false true"),
              opened.end())
        << "the resources bar with its experience bar and shop shortcuts";
    // An empty scene covers the war scene and is then popped, which makes the war scene enter a
    // second time. That second entering is what sends the request.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    frames.runFrames(2);
    engine::Director::getInstance()->popScene();
    frames.runFrames(2);
    // The whole list is compared, so a second request or a body other than {} would also fail.
    EXPECT_EQ(sent(), std::vector<std::string>{"/gdclan/war/map {}"});
}

TEST_F(ClanWarSceneTest, AWarOverAtBuildClosesOnItsFirstTickAndLeavesTheSceneBeneath) {
    // The war ended an hour ago but the cooldown runs for another hour, so it is the end of the
    // war that closes the scene, not the end of the cooldown.
    cacheWar(kNow - 7200, kNow - 3600, kNow + 3600);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* clanScene = engine::Scene::create();
    director->pushScene(clanScene);
    frames.runFrames(2);
    // The depth is taken with the clan scene on top and the war scene not yet pushed, so it is the
    // depth to come back to.
    const size_t depth = director->getSceneStackSize();
    engine::Scene* war = GDClanWarScene::createScene();
    ASSERT_NE(war, nullptr);
    // If the factory popped a scene while the war scene was not on the stack, the clan scene would
    // be removed in its place.
    EXPECT_EQ(director->getRunningScene(), clanScene) << "nothing popped in the factory";
    director->pushScene(war);
    // Three frames leave room for a surplus pop to show: one pop brings back the clan scene at the
    // recorded depth, and a second would take it away too.
    frames.runFrames(3);
    EXPECT_EQ(director->getRunningScene(), clanScene);
    EXPECT_EQ(director->getSceneStackSize(), depth);
}

}  // namespace
