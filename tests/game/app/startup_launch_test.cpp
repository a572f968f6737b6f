// The launch of the application object, going to the background and back, and the logo scene.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/media/audio_engine.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/app/logo_scene.h"
#include "game/app/startup_test.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/sound_manager.h"

namespace {

using Galdora::AppDelegate;
using Galdora::LoadingScene;
using Galdora::LogoScene;

class StartupLaunchTest : public startup_test::StartupTest {};

struct LaunchCase {
    const char* name;
    // The frame of a view the host made before the launch; none for no view.
    std::optional<engine::Size> hostFrame;
    engine::Size expectedFrame;
    engine::Size expectedVisible;
};

TEST_F(StartupLaunchTest, LaunchSetsUpTheViewAndFrameLoopWhetherOrNotTheHostMadeAView) {
    const LaunchCase cases[] = {
        {"no view", std::nullopt, {1024, 576}, {480, 270}},
        {"host view kept", engine::Size(800, 600), {800, 600}, {480, 360}},
        {"tall phone", engine::Size(1080, 2340), {1080, 2340}, {480, 1040}},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        std::string hostTitle = "host window";
        if (c.hostFrame) {
            auto* view = engine::GLView::create(hostTitle);
            view->setFrameSize(c.hostFrame->width, c.hostFrame->height);
            director()->setOpenGLView(view);
        }
        launch();
        engine::GLView* view = director()->getOpenGLView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTitle(), c.hostFrame ? hostTitle : "Galdora");
        EXPECT_EQ(view->getFrameSize(), c.expectedFrame);
        EXPECT_EQ(view->getContextAttrs(), (engine::GLContextAttrs{8, 8, 8, 8, 24, 8}));
        EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
        EXPECT_EQ(view->getVisibleSize(), c.expectedVisible);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 32.0f / 15.0f);
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(director()->isDisplayStats());
        frames.tick();
        EXPECT_NE(runningLayer<LogoScene>(), nullptr);
    }
}

TEST_F(StartupLaunchTest, LaunchLoadsStoredStateOptionsAndDefaultsBeforeTheFirstScreen) {
    // A report kept by an earlier run comes back into the queue.
    ASSERT_TRUE(
        files()->writeStringToFile(fixtureText("screens/errors_stored.json"),
                                   files()->getWritablePath() + Galdora::ErrorCache::kFileName));
    engine::KeyValueStore::getInstance()->setStringForKey("selected_language", "fa");
    // A write of an earlier run that was killed before its rename.
    const std::string orphan = files()->getWritablePath() + ".items.json.tmp-k1LLed";
    ASSERT_TRUE(files()->writeStringToFile("half", orphan));

    launch();

    EXPECT_FALSE(files()->isFileExist(orphan));
    EXPECT_FALSE(Galdora::ErrorCache::getInstance()->getQueue().empty());
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey("FirstLaunch", true));
    // The options came with the stored language's strings and the server table, and the
    // search paths follow that language.
    Galdora::GameOptions* options = Galdora::GameOptions::getInstance();
    EXPECT_EQ(options->getCurrentLanguageCode(), "fa");
    EXPECT_EQ(options->getLocalizedString(std::string("GREETING")), "salam");
    EXPECT_EQ(options->getServerApisData("player_login").url, "/player/login");
    EXPECT_EQ(options->getServerBaseAddress(), startup_test::kBase);
    EXPECT_EQ(files()->getSearchPaths().at(1), "fa");
    // Analytics started after the options, so with the edition's app token.
    EXPECT_TRUE(Galdora::AttributionService::getInstance()->isStarted());
    // The server configuration holds its defaults: the store page of the build's market.
    EXPECT_FALSE(Galdora::GameConfigs::getInstance()->getConfig(92).asString().empty());
    // The core's hooks reach their systems: the volumes go to the sound manager.
    Galdora::CoreHooks::get().setMusicVolume(35);
    EXPECT_EQ(Galdora::SoundManager::_musicVolumePercent, 35);
}

struct ForegroundCase {
    const char* name;
    bool musicEnabled;
    bool signedIn;
};

TEST_F(StartupLaunchTest, BackgroundPausesAndForegroundResumesMusicAndSignInOnlyWhenOn) {
    const ForegroundCase cases[] = {
        {"music on, signed in", true, true},
        {"music off, signed in", false, true},
        {"music on, not signed in", true, false},
        {"music off, not signed in", false, false},
    };
    launch();
    auto* audio = engine::AudioEngine::getInstance();
    auto* attribution = Galdora::AttributionService::getInstance();
    for (const ForegroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Galdora::SoundManager::_musicEnabled = c.musicEnabled;
        Galdora::GameOptions::getInstance()->setCenterSignedIn(c.signedIn);
        audio->playBackgroundMusic("music/map.mp3", true);
        host->clearCalls();

        app->applicationDidEnterBackground();
        EXPECT_TRUE(director()->isPaused());
        EXPECT_FALSE(director()->isAnimating());
        EXPECT_TRUE(audio->isBackgroundMusicPaused());
        EXPECT_TRUE(attribution->isPaused());

        app->applicationWillEnterForeground();
        EXPECT_FALSE(director()->isPaused());
        EXPECT_TRUE(director()->isAnimating());
        EXPECT_EQ(audio->isBackgroundMusicPaused(), !c.musicEnabled);
        EXPECT_EQ(host->getCalls("googleSignIn").size(), c.signedIn ? 1u : 0u);
        EXPECT_FALSE(attribution->isPaused());
    }
}

TEST_F(StartupLaunchTest, GoingToTheBackgroundWritesTheSettingsAtOnce) {
    launch();
    auto* store = engine::KeyValueStore::getInstance();
    store->setStringForKey("selected_language", "fa");
    app->applicationDidEnterBackground();

    // Read by another connection, as the next process would after the phone ended this one.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store->getDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'selected_language'",
                                 -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "fa");
    sqlite3_finalize(select);
    sqlite3_close(db);
}

struct LogoCase {
    const char* name;
    std::vector<float> frameTimes;
    // The frame (counting from 1) after which the loading scene runs.
    size_t loadingAfter;
};

TEST_F(StartupLaunchTest, LogoStaysTwoSecondsCountedFromItsFirstTickThenOpensTheLoadingScene) {
    const LogoCase cases[] = {
        {"half-second frames", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 4},
        // A first tick that took 2.5 s: the next tick's dt carries it.
        {"slow first tick", {1.0f / 60, 2.5f, 0.5f}, 2},
        {"one long frame", {2.0f, 0.5f}, 1},
    };
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(c.name);
        restartProcess();
        launch();
        frames.tick(0);  // the logo scene enters
        ASSERT_NE(runningLayer<LogoScene>(), nullptr);
        for (size_t i = 0; i < c.frameTimes.size(); ++i) {
            frames.tick(c.frameTimes[i]);
            const bool loadingRuns = runningLayer<LoadingScene>() != nullptr;
            EXPECT_EQ(loadingRuns, i + 1 >= c.loadingAfter) << "after frame " << i + 1;
            if (!loadingRuns) {
                for (Galdora::Race race = 1; race <= 4; ++race) {
                    EXPECT_EQ(Galdora::RoosterSystem::getInstance()->getSkeletonData(race), nullptr)
                        << "race " << race << ": the loading scene's worker loads the skeletons";
                }
            }
        }
        // Let the loading scene's skeleton chain finish before the next launch.
        if (auto* scene = runningLayer<LoadingScene>()) {
            loading = scene;
            ASSERT_TRUE(runUntilSkeletonsDone());
            loading = nullptr;
        }
    }
}

TEST_F(StartupLaunchTest, LogoSceneWithoutItsPictureIsAnEmptySceneThatStillRuns) {
    prepareLoading();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    files()->setSearchPaths({});  // the "LogoScene" sheet is not found
    engine::Scene* scene = LogoScene::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(LogoScene::create(), nullptr);
}

}  // namespace
