/*
 * Drives the raid's fight entry against a scripted server, from the fight button to the running
 * raid fight or back to the scene below. The tests go through open(), which gives the player a
 * rooster, pushes the entry's scene and returns its loader, then call the bottom panel's callback
 * as a button press would. Replies must be scripted before the press that requests them, and
 * frames must run before their effects are checked. The raid live event set up by the fixture
 * supplies the raid id, and RaidSystem holds what the begin reply filled in.
 */
#include "game/world/raid/raid_fight_scene_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/director.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/fight_loader_test.h"
#include "game/shop/live_ops_system.h"
#include "game/world/raid/raid_fight_scene.h"
#include "game/world/raid/raid_system.h"

namespace {

using Galdora::InventoryBottomPanel;
using Galdora::RaidFightSceneLoader;
using Galdora::RaidSystem;
using Galdora::ScreenOpeners;
using Reply = engine::ScriptedHttpTransport::Reply;
using fight_test::loaderRoosterJson;

constexpr int kRaidId = 7;
// Above the signed 32-bit maximum of 2147483647, as is kFightId, so an id narrowed to int on its
// way through a request or reply fails the comparisons.
constexpr int64_t kRooster = 3000000001;
constexpr int64_t kFightId = 9000000000321;
// The two lists differ only in the fifth entry, 0 against 202. The last entry, 301, is filled in
// both and does not count as a weapon.
const std::string kOneWeapon = "[102, 0, 0, 201, 0, 301]";
const std::string kTwoWeapons = "[102, 0, 0, 201, 202, 301]";

std::string raidFightSceneLoaderGuardian(int64_t id) {
    return loaderRoosterJson(id, 2, "Guard " + std::to_string(id), "[0, 0, 0, 201, 0, 0]");
}
// The begin reply's data for two guardians, on the first fight background.
std::string beginData() {
    // Guardians and points pair by position: 11 brings 10 points and 12 brings 20. The rooster
    // repeats the player's own id and equipment.
    return R"({"opponentRoosters": [)" + raidFightSceneLoaderGuardian(11) + ", " +
           raidFightSceneLoaderGuardian(12) +
           R"(], "pointOpponentRoosters": [10, 20], "bossId": 1, "backgroundTypeId": 1, "rooster": )" +
           loaderRoosterJson(kRooster, 1, "Crimson", kTwoWeapons) + R"(, "fightId": )" +
           std::to_string(kFightId) + "}";
}

// The raid's fight entry over the test's scene, the raid live event of kRaidId running, and the
// raid fight's art (the fight fixtures, the raid sheet and boss) searched after the entry's.
class RaidFightSceneLoaderTest : public fight_test::FightLoaderTest {
  protected:
    void SetUp() override {
        FightLoaderTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        for (const std::string& path :
             {std::string("fight"), testing_support::fixturePath("gallery/fight"),
              std::string("fight/art"), std::string("world/raid")}) {
            files->addSearchPath(path);
        }
        auto* liveOps = Galdora::LiveOpsSystem::getInstance();
        // The window runs from a minute before the fixture's clock to an hour after it, so kNow
        // falls inside.
        ASSERT_TRUE(
            liveOps->setLiveOpsData(Galdora::LiveOpsType::Raid, kRaidId, kNow - 60, kNow + 3600));
        liveOps->oneSecondUpdate(1);
        // The raid's background, as the world's start-up wiring gives it.
        Galdora::ServiceHooks::get().raidBackgroundNumber = [] {
            return RaidSystem::getInstance()->getBackgroundTypeId();
        };
    }
    void TearDown() override {
        // The hook goes before the raid model, because its lambda reaches for RaidSystem's
        // instance.
        Galdora::ServiceHooks::reset();
        RaidSystem::destroyInstance();
        Galdora::LiveOpsSystem::destroyInstance();
        FightLoaderTest::TearDown();
    }
    // Returns null when the scene or its loader is missing, so callers assert the result before
    // using it. The rooster is given before it is made current, and both precede createScene().
    RaidFightSceneLoader* open(const std::string& equipment) {
        giveRoosters({loaderRoosterJson(kRooster, 1, "Crimson", equipment)});
        roosters()->setCurrentRooster(kRooster);
        engine::Scene* own = RaidFightSceneLoader::createScene();
        EXPECT_NE(own, nullptr);
        if (!own) {
            return nullptr;
        }
        // Pushed, not replaced, so the test's scene stays underneath for the entry to return to.
        engine::Director::getInstance()->pushScene(own);
        frames.tick();
        auto found = engine::NodeQuery::findAllOf<RaidFightSceneLoader>(own);
        return found.empty() ? nullptr : found.front();
    }
    static void pressFight(RaidFightSceneLoader* loader) {
        // Calls the callback directly, so the press arrives even while the button is unlit.
        loader->inventoryBottomPanelCallback(InventoryBottomPanel::kFightTag);
    }
};

// One weapon leaves the button unlit; a touch shows the two-weapon message, keeps the controls
// and sends nothing; the second weapon saved through the item panel lights it.
TEST_F(RaidFightSceneLoaderTest, TheFightButtonNeedsTwoWeapons) {
    // Captured before the weapon button is pressed, so that the test can play the panel's part:
    // edit the items, report done, close.
    captureItemPanel();
    RaidFightSceneLoader* loader = open(kOneWeapon);
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->checkRoosterHasTwoWeapon());
    EXPECT_FALSE(loader->getBottomPanel()->getFightButtonIsBright());

    pressFight(loader);
    frames.runFrames(2);
    EXPECT_EQ(errors, std::vector<std::string>{"Take two weapons into the raid"});
    EXPECT_TRUE(http->sent().empty());
    EXPECT_TRUE(loader->getChooser()->isVisible()) << "the controls stay";

    script("/game/equip",
           Reply::of(200, ok(loaderRoosterJson(kRooster, 1, "Crimson", kTwoWeapons))));
    loader->inventoryBottomPanelCallback(InventoryBottomPanel::kWeaponTag);
    ASSERT_NE(itemPanel.edited, nullptr);
    // The same six items as kTwoWeapons, matching the rooster in the scripted equip reply.
    itemPanel.edited->setAssignedItems({102, 0, 0, 201, 202, 301});
    itemPanel.done(true);
    itemPanel.close();
    frames.runFrames(3);
    // Exactly one request, the equip: the earlier press with one weapon added none.
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(loader->checkRoosterHasTwoWeapon());
    EXPECT_TRUE(loader->getBottomPanel()->getFightButtonIsBright());
}

// The begin request names the raid and the rooster; its reply fills the raid model, shows the
// first raidFightSceneLoaderGuardian and hands over to the raid fight.
TEST_F(RaidFightSceneLoaderTest, TheBeginReplyShowsTheFirstGuardianAndHandsOver) {
    script("/raid/fight/begin", Reply::of(200, ok(beginData())));
    RaidFightSceneLoader* loader = open(kTwoWeapons);
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->getBottomPanel()->getFightButtonIsBright());
    // Keeps the loader alive for the checks below, whatever happens to its scene during the
    // handover.
    engine::RefPtr<RaidFightSceneLoader> held(loader);
    pressFight(loader);
    // Checked before any frame runs: the press itself hides the controls, without waiting for the
    // reply.
    EXPECT_FALSE(loader->getChooser()->isVisible());
    frames.runFrames(3);
    EXPECT_EQ(sent(), std::vector<std::string>{"/raid/fight/begin {\"raidId\":7,\"roosterId\":" +
                                               std::to_string(kRooster) + "}"});
    EXPECT_EQ(RaidSystem::getInstance()->getGuardianCount(), 2u);
    // The index has already moved past the guardian on show: 1 while guardian 11 stands there.
    EXPECT_EQ(RaidSystem::getInstance()->getGuardianIndex(), 1);
    EXPECT_EQ(loader->getRaidFightId(), kFightId);
    ASSERT_NE(loader->getOpponentSkeleton(), nullptr);
    EXPECT_EQ(loader->getOpponentSkeleton()->getRoosterData()->getId(), 11);
    EXPECT_FALSE(loader->getBottomPanel()->getButton()->isEnabled());

    // The handover takes time after the reply, so the raid fight is looked for only after 3.5
    // seconds.
    frames.runSeconds(3.5f);
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::RaidFightScene>(running()).empty());
}

// A begin reply the raid cannot start from returns to the screen below.
TEST_F(RaidFightSceneLoaderTest, ABeginReplyThatCannotBeUsedClosesTheScreen) {
    // Each reply lacks one needed part. The unreadable guardian differs from the missing list: the
    // array has an entry, but its id is text.
    const struct {
        const char* what;
        std::string reply;
    } cases[] = {
        {"no data", R"({"msg": "OK"})"},
        {"null data", R"({"msg": "OK", "data": null})"},
        {"no guardians", ok(R"({"pointOpponentRoosters": [10], "bossId": 1, "fightId": 5,)"
                            R"( "rooster": )" +
                            loaderRoosterJson(kRooster, 1, "Crimson", kTwoWeapons) + "}")},
        {"no guardian that reads",
         ok(R"({"opponentRoosters": [{"id": "x"}], "pointOpponentRoosters": [10], "fightId": 5,)"
            R"( "rooster": )" +
            loaderRoosterJson(kRooster, 1, "Crimson", kTwoWeapons) + "}")},
        {"no rooster", ok(R"({"opponentRoosters": [)" + raidFightSceneLoaderGuardian(11) +
                          R"(], "pointOpponentRoosters": [10], "fightId": 5})")},
    };
    // Taken once before the loop: each case must come back to this same scene, which the next case
    // then pushes over.
    engine::Scene* below = running();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script("/raid/fight/begin", Reply::of(200, c.reply));
        // Two weapons, since with one the press would send no begin request and the reply would go
        // untested.
        RaidFightSceneLoader* loader = open(kTwoWeapons);
        ASSERT_NE(loader, nullptr);
        pressFight(loader);
        frames.runFrames(4);
        // Only the scenes are compared; the loader is not read here, as no reference keeps it
        // alive once its scene is popped.
        EXPECT_EQ(running(), below);
    }
}

}  // namespace
