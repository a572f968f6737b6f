#pragma once

#include <string>

#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "engine/testing/input_injector.h"
#include "engine/testing/node_query.h"
#include "game/core/services/service_hooks.h"
#include "game/roosters/rooster_services.h"
#include "game/roosters/roosters_test.h"

namespace roosters_test {

// The rooster models' setting with a running scene on the design view (480 x 320, fixed width
// on a 1024 x 576 frame) and the rooster art of tests/fixtures/game/roosters/art: the skeletons
// of the four races with their body parts, stands, effects, shaders, sprite sheets, item icons
// and strings. The body parts and the four skeletons are loaded.
class RoosterScreensTest : public RoostersTest {
  protected:
    static constexpr const char* kArt = "roosters/art";

    void SetUp() override {
        RoostersTest::SetUp();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames.tick();

        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({kArt});
        core_test::CoreTest::loadOptions("en");
        files->addSearchPath(kArt, true);
        ASSERT_TRUE(roosters()->init());
        for (Galdora::Race race = 1; race <= 4; ++race) {
            ASSERT_TRUE(roosters()->loadSkeletonData(race)) << race;
        }
    }
    void TearDown() override {
        scene = nullptr;
        loadingScene = nullptr;
        input = engine::InputInjector();
        engine::TextureCache::destroyInstance();
        RoostersTest::TearDown();
    }

    // A rooster read from a server object.
    static std::unique_ptr<Galdora::RoosterData> rooster(const std::string& json) {
        auto data = std::make_unique<Galdora::RoosterData>();
        EXPECT_TRUE(data->initWithJson(parse(json))) << json;
        return data;
    }
    // Where a node's anchor point is on the screen.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    static std::string dump(const engine::Node* node) { return engine::NodeQuery::dumpTree(node); }

    // Wires the session's purges as start-up does and gives a log-out a plain scene to go to in
    // place of the loading scene.
    void prepareLogOut() {
        Galdora::RoosterServices::installSessionHooks();
        loadingScene = engine::Scene::create();
        Galdora::ServiceHooks::get().createLoadingScene = [this] { return loadingScene.get(); };
    }
    // After a log-out: the stores are purged and the loading scene runs.
    void expectLoggedOut() {
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), loadingScene.get());
        EXPECT_EQ(roosters()->getUserRoostersDataSize(), 0);
        EXPECT_EQ(roosters()->getRoosterDataByRace(1), nullptr);
    }

    engine::Scene* scene = nullptr;
    engine::RefPtr<engine::Scene> loadingScene;
    engine::FrameDriver frames;
    engine::InputInjector input;
};

}  // namespace roosters_test
