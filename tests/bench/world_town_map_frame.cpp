// One frame of the town map with the resources bar and every building's badge pulsing, as a
// share of the 16.7 ms a frame may take at 60 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/node_query.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/rooster_system.h"
#include "game/world/map/building_type.h"
#include "game/world/map/map_scene.h"
#include "game/world/map/top_bar.h"
#include "support/temp_dir.h"

namespace {

// Serves both as the time step handed to each frame and as the divisor of the reported share.
constexpr double kFrameBudgetSeconds = 1.0 / 60;

void BM_TownMapFrame(benchmark::State& state) {
    testing_support::TempDir writable;
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable.str());
    files->setDefaultResourceRootPath(std::string(GALDORA_FIXTURES_DIR) + "/game");
    files->setSearchPaths({"world"});
    // Fixes the language to English before the options are loaded, so the run does not depend on
    // the machine it runs on.
    Galdora::CoreHooks::get().deviceLanguage = [] { return std::string("en"); };
    Galdora::GameOptions::loadInfo();
    files->addSearchPath("world", true);

    auto* director = engine::Director::getInstance();
    auto* view = engine::GLView::create("bench");
    view->setFrameSize(1024, 576);
    view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);

    rapidjson::Document login;
    Galdora::ParserHelper::parseDocument(
        files->getStringFromFile(std::string(GALDORA_FIXTURES_DIR) + "/game/roosters/login.json"),
        login);
    Galdora::RoosterSystem::getInstance()->addUserRoostersDataArray(login["data"]);
    Galdora::UserSystem* user = Galdora::UserSystem::getInstance();
    user->name = "Bench";
    user->level = 30;
    user->gold = 1000;
    user->gems = 100;

    engine::Scene* scene = Galdora::MapScene::createScene();
    director->runWithScene(scene);
    // Sixty frames, one second of scene time, run before the measurement, so the first frames of
    // the new scene do not weigh on the average.
    for (int frame = 0; frame < 60; ++frame) {
        director->mainLoop(kFrameBudgetSeconds);
    }
    // createScene() returns a plain Scene, so the map itself has to be looked up in the tree below
    // it before its badges can be switched on.
    const auto maps = engine::NodeQuery::findAllOf<Galdora::MapScene>(scene);
    if (maps.empty()) {
        state.SkipWithError("the town map could not be made");
        return;
    }
    maps.front()->setAllBuildingsNotificationVisible(true);

    double seconds = 0;
    int frames = 0;
    for (auto _ : state) {
        // The wallet grows now and then, so that the bar counts and icons fly.
        if (frames % 120 == 0) {
            // Happens at frames 0, 120, 240 and so on, every two seconds of scene time. It stands
            // before the clock is read, so only the frame's reaction to the new amounts is
            // counted.
            user->gold += 1000;
            user->gems += 12;
        }
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kFrameBudgetSeconds);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    // The mean frame time divided by the budget: a mean of 5 ms gives 0.005 * 60 = 0.3. The test
    // on `frames` avoids dividing by zero when no iteration ran.
    state.counters["share_of_frame_budget"] =
        frames > 0 ? seconds / frames / kFrameBudgetSeconds : 0;

    // The top bar is purged while the director still exists, and the systems go after the
    // director. The pool is drained last, so objects released during the teardown are freed too.
    Galdora::TopBar::purge();
    engine::Director::destroyInstance();
    Galdora::RoosterSystem::destroyInstance();
    Galdora::UserSystem::destroyInstance();
    Galdora::GameOptions::purgeGameOptions();
    engine::KeyValueStore::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
}

BENCHMARK(BM_TownMapFrame);

}  // namespace
