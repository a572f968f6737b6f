// The fight entry's online road with the fight's start-up wiring: the fight button opens the
// matchmaking popup with the two chosen roosters, and the agreed fight is begun.
#include <gtest/gtest.h>

#include <string>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/data/custom_socket_event.h"
#include "game/fight/fight_loader_test.h"
#include "game/fight/fight_services.h"
#include "game/fight/loader/fight_scene_loader.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/online_fight_queue_popup.h"
#include "game/roosters/barracks/inventory_panel.h"

namespace {

using Galdora::FightSceneLoader;
using Galdora::GameType;
using Galdora::OnlineFightQueuePopup;
using Reply = engine::ScriptedHttpTransport::Reply;

// Both ids exceed the signed 32-bit range, so a narrowed id would show in the request text.
constexpr int64_t kRedRooster = 3000000001;
constexpr int64_t kBlueRooster = 3000000002;

class OnlineFightEntryTest : public fight_test::FightLoaderTest {
  protected:
    void SetUp() override {
        FightLoaderTest::SetUp();
        // The button leads to the matchmaking popup only through the hooks installed here, so this
        // has to run before an entry is opened.
        Galdora::FightServices::install();
        user()->playerId = 4200000000123;
        for (const char* frame : {"9Slice2.png", "BUTTON_N2.png", "dot.png"}) {
            engine::SpriteFrameCache::getInstance()->registerFrame(frame, engine::Size(40, 20));
        }
    }
    void TearDown() override {
        // The fight system goes before the base fixture is taken down, since it may still be
        // listening on the dispatcher.
        Galdora::FightSystem::destroyInstance();
        FightLoaderTest::TearDown();
    }
    // Plays the part of the socket. The event lives on this function's stack, so listeners get it
    // during the call and must not keep its address.
    static void hear(const std::string& message, Galdora::SocketEventType type) {
        Galdora::CustomSocketEvent event(message, type);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
};

TEST_F(OnlineFightEntryTest, TheFightButtonQueuesTheChosenPairAndTheAgreedFightBegins) {
    giveRoosters({fight_test::loaderRoosterJson(kRedRooster, 1, "Crimson"),
                  fight_test::loaderRoosterJson(kBlueRooster, 2, "Azure")});
    roosters()->setCurrentRooster(kRedRooster);
    // The second race was chosen first (the stored pair is read from its last digit).
    storeOnlinePair(12);
    // A fight id of -1 means no fight yet. The popup stays open, and the match arrives later
    // through the socket.
    script("/fight/online/request", Reply::of(200, R"({"msg":"OK","data":{"fightId":-1}})"));
    // With the begin reply held back, the road stops right after the request, which makes it the
    // last one sent.
    script("/fight/online/begin", Reply::held());
    engine::Scene* scene = FightSceneLoader::createScene(GameType::Online, 0);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->pushScene(scene);
    frames.tick();
    auto* loader = engine::NodeQuery::findAllOf<FightSceneLoader>(scene).front();

    loader->inventoryBottomPanelCallback(Galdora::InventoryBottomPanel::kFightTag);
    frames.runFrames(3);
    const auto popups = engine::NodeQuery::findAllOf<OnlineFightQueuePopup>(loader);
    ASSERT_EQ(popups.size(), 1u) << "pushed on the entry";
    // The order of the ids is the point here: 3000000002 comes first because its race was chosen
    // first.
    EXPECT_EQ(
        sent().front(),
        R"(/fight/online/request {"firstRoosterId":3000000002,"secondRoosterId":3000000001})");

    // The host named here is the local player's own id, so this phone hosts the agreed fight.
    hear(R"({"Type":1,"FightId":9000000000077,"Host":4200000000123})",
         Galdora::SocketEventType::FightMessage);
    // The check must come from the other player, hence a sender ending in 999. Hearing it
    // completes the agreement, which closes the popup and sends the begin request.
    hear(R"({"FightId":9000000000077,"PayLoad":{"BeginSender":4200000000999}})",
         Galdora::SocketEventType::FightStart);
    frames.runFrames(3);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<OnlineFightQueuePopup>(loader).empty());
    EXPECT_EQ(sent().back(), R"(/fight/online/begin {"fightId":9000000000077})");
}

// The entry left with the back key between the begin reply and the hand-over takes the
// session and its socket listener with it; the fight screen never comes.
TEST_F(OnlineFightEntryTest, BackDuringTheHandOverLeavesNoSession) {
    giveRoosters({fight_test::loaderRoosterJson(kRedRooster, 1, "Crimson"),
                  fight_test::loaderRoosterJson(kBlueRooster, 2, "Azure")});
    roosters()->setCurrentRooster(kRedRooster);
    storeOnlinePair(12);
    script("/fight/online/request", Reply::of(200, R"({"msg":"OK","data":{"fightId":-1}})"));
    const auto record = [](int64_t id, int race) {
        return fight_test::loaderRoosterJson(id, race, "R" + std::to_string(race));
    };
    // Unlike in the test above, the begin request is answered, so a session is really built. Its
    // local pair follows the request's order, race 2 and then race 1, with the opponents as races
    // 3 and 4.
    script("/fight/online/begin",
           Reply::of(200, R"({"msg":"OK","data":{"fightId":9000000000077,"firstRooster":)" +
                              record(kBlueRooster, 2) + R"(,"secondRooster":)" +
                              record(kRedRooster, 1) + R"(,"opponentFirstRooster":)" +
                              record(3000000009, 3) + R"(,"opponentSecondRooster":)" +
                              record(3000000010, 4) + "}}"));
    engine::Scene* scene = FightSceneLoader::createScene(GameType::Online, 0);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->pushScene(scene);
    frames.tick();
    auto* loader = engine::NodeQuery::findAllOf<FightSceneLoader>(scene).front();
    loader->inventoryBottomPanelCallback(Galdora::InventoryBottomPanel::kFightTag);
    frames.runFrames(3);
    hear(R"({"Type":1,"FightId":9000000000077,"Host":4200000000123})",
         Galdora::SocketEventType::FightMessage);
    hear(R"({"FightId":9000000000077,"PayLoad":{"BeginSender":4200000000999}})",
         Galdora::SocketEventType::FightStart);
    frames.runFrames(3);
    Galdora::FightSystem* system = Galdora::FightSystem::getInstance();
    // The session already exists and listens while the entry is still on screen. This is the gap
    // in which the back key is pressed.
    ASSERT_NE(system->getFight(), nullptr);
    EXPECT_TRUE(system->isListening());

    // Leaving must clear the session and stop the listening together. A listener left behind would
    // go on receiving messages for a fight nobody plays.
    loader->keyBack();
    frames.runFrames(2);
    EXPECT_NE(running(), scene);
    EXPECT_EQ(system->getFight(), nullptr);
    EXPECT_FALSE(system->isListening());
    // Three seconds give a hand-over that was still scheduled time to fire, so the empty list
    // below shows that it was cancelled.
    frames.runSeconds(3);
    EXPECT_TRUE(openedNamed("fightView").empty());
}

}  // namespace
