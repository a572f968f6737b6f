#pragma once

#include <string>

#include "game/core/services/gd_label.h"
#include "game/roosters/scripted_screens_test.h"
#include "game/shop/live_ops_system.h"
#include "support/temp_dir.h"

namespace gym_test {

// The rooster screens' setting with the gym (tests/fixtures/game/roosters/gym: ten rooms, the
// gym's server-API rows, race 1 and 2 skeletons with the training animations; the trainer and
// room skeletons of tests/fixtures/game/roosters/Training), the gym sheets and strings of the
// gallery, the login's roosters (race 1 with a training far in the future, race 2 idle), a
// player with gold and gems, and a scripted HTTP transport.
class GymTest : public roosters_test::ScriptedScreensTest {
  protected:
    void SetUp() override {
        ScriptedScreensTest::SetUp();
        searchFolders({"roosters/gym", "roosters", testing_support::fixturePath("gallery/roosters"),
                       testing_support::fixturePath("gallery/common"), kArt});
        // The store again, so that races 1 and 2 take the skeletons with the gym's animations.
        Galdora::RoosterSystem::destroyInstance();
        ASSERT_TRUE(roosters()->init());
        for (Galdora::Race race = 1; race <= 4; ++race) {
            ASSERT_TRUE(roosters()->loadSkeletonData(race)) << race;
        }
        loadConfig();
        loadLogin();
        training()->initTrainingRooms(roosterFixture("gym/rooms.json")["trainingRooms"]);
        startSession();
    }
    void TearDown() override {
        Galdora::LiveOpsSystem::destroyInstance();
        ScriptedScreensTest::TearDown();
    }

    void scriptOk(const std::string& path, const std::string& data) {
        script(path, Reply::of(200, R"({"msg": "OK", "data": )" + data + "}"));
    }
    static bool shown(const engine::Node* node) {
        for (; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return node == nullptr;
    }
    // Taps the middle of a node on the screen and runs two frames.
    void tap(const engine::Node* node) {
        ScriptedScreensTest::tap(node);
        frames.runFrames(2);
    }
    // Runs frames until the scripted replies are in.
    void settle(int count = 40) { frames.runFrames(count); }
};

}  // namespace gym_test
