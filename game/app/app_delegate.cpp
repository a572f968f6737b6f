/*
 * Starts the game and handles its moves to the background and back. Launch goes from wiring to
 * content: hooks and build settings, then the window and its scaling, then stored data, sound,
 * options, analytics and configs, and last the first scene. The order matters, as later steps can
 * use what earlier ones set up. The background and foreground handlers form a pair: what one
 * pauses, the other resumes, with music depending on a setting.
 */
#include "game/app/app_delegate.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/media/audio_engine.h"
#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/account/migration_system.h"
#include "game/app/loading_scene.h"
#include "game/app/logo_scene.h"
#include "game/clans/clan_services.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/error_cache.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_data_storage.h"
#include "game/core/services/user_system.h"
#include "game/fight/fight_services.h"
#include "game/legacy_clans/legacy_clan_services.h"
#include "game/roosters/rooster_services.h"
#include "game/roosters/shop_system.h"
#include "game/shop/shop_services.h"
#include "game/social/social_services.h"
#include "game/world/world_services.h"

namespace Galdora {

namespace {
// Red, green, blue and alpha bits, then depth and stencil.
const engine::GLContextAttrs kContextAttrs{8, 8, 8, 8, 24, 8};
}  // namespace

AppDelegate::~AppDelegate() {
    GameOptions::purgeGameOptions();
}

float AppDelegate::contentScaleFactor() {
    // Takes the smaller of the two ratios when width and height differ: 2 and 1.5 would give 1.5.
    return std::min(kResourceWidth / kDesignWidth, kResourceHeight / kDesignHeight);
}

// Fills function slots so that core code can reach the systems above it without including them.
// The lambdas here capture nothing and fetch their singletons when called, so setting a slot does
// not create the system behind it.
void AppDelegate::installHooks() {
    CoreHooks& core = CoreHooks::get();
    core.deviceLanguage = [] { return PlatformHelper::getCurrentLanguage(); };
    core.setMusicVolume = [](int percent) { SoundManager::setMusicVolume(percent); };
    core.setSoundVolume = [](int percent) { SoundManager::setSoundVolume(percent); };
    core.nowTime = [] { return UserSystem::getInstance()->getNowTime(); };
    core.initPlayerLevelXp = [](const rapidjson::Value& levels) {
        UserSystem::getInstance()->initPlayerLevelXp(levels);
    };
    ServiceHooks::get().createLoadingScene = [] { return LoadingScene::createScene(); };
    RoosterServices::installSessionHooks();
    MigrationSystem::install();
    RoosterServices::installScreenOpeners();
    ShopServices::install();
    WorldServices::install();
    FightServices::install();
    SocialServices::install();
    ClanServices::install();
    LegacyClanServices::install();
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Comes first so that any later step that goes through a hook finds it filled.
    installHooks();
    // Hosts, signing texts and tokens: the options' server address and analytics read them.
    BuildSettings::getInstance()->loadAtStartup();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // When a view already exists, it is kept and its frame size is left alone. The context
    // attributes have to be set before create, which builds the context from them.
    if (!view) {
        engine::GLView::setGLContextAttrs(kContextAttrs);
        view = engine::GLView::create(kWindowTitle);
        director->setOpenGLView(view);
        view->setFrameSize(kFrameWidth, kFrameHeight);
    }
    // Seeds the drand48 family, which would otherwise repeat the same sequence in every run; rand
    // has its own seed.
    srand48(static_cast<long>(std::time(nullptr)));
    director->setAnimationInterval(kFrameInterval);
    director->setDisplayStats(false);
    // The design width is kept while the visible height follows the screen's shape, so layouts
    // should ask the director for the visible size rather than assume the design height.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  engine::ResolutionPolicy::FIXED_WIDTH);
    director->setContentScaleFactor(contentScaleFactor());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeOrphanWrites(files->getWritablePath());
    ErrorCache::getInstance()->loadCacheFromStorage();
    UserDataStorage::firstTimeDefaults();
    UserDataStorage::startupDefaults();
    SoundManager::initialize();
    GameOptions::loadInfo();
    AnalyticsWrapper::initialize();
    GameConfigs::getInstance()->initDefault();

    // Runs last, so the first scene starts with the data, sound and options above in place.
    director->runWithScene(LogoScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    AnalyticsWrapper::onPause();
    director->pause();
    // A phone may end a backgrounded app without another frame: the items cache reaches the
    // disk, then the settings with its tag.
    ShopSystem::waitForCacheWrites();
    // If the flush came first and the app ended in between, the stored tag could describe an items
    // cache that never reached the disk.
    engine::KeyValueStore::getInstance()->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    // The loop is stopped before it is started again, so this also holds when no background call
    // came before.
    director->stopAnimation();
    director->resume();
    director->startAnimation();
    // The pause in the background is unconditional, so the setting is checked here to keep
    // switched-off music silent.
    if (SoundManager::_musicEnabled) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    }
    // Signs in again only for players already marked as signed in; others are not sent to a
    // sign-in on every return.
    if (GameOptions::getInstance()->isCenterSignedIn()) {
        PlatformHelper::acountSignIn();
    }
    AnalyticsWrapper::onResume();
}

}  // namespace Galdora
