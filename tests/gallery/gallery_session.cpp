/*
 * Puts a whole signed-in game around one gallery case and takes it down again. setUpIn clears the
 * singletons, fixes the clock, zone and window, points the file search at the fixtures, replaces
 * the network with scripted transports, signs in and starts an empty scene; the order matters, as
 * later steps read what earlier ones set. Cases then hang their screens on that scene through
 * screen() and pushPopup(). startBuild takes a baseline just before a build, so that the checks
 * can tell the case's own misses and errors from those of the set-up. TearDown must leave things
 * ready for another SetUp on the same object.
 */
#include "gallery/gallery_session.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "game/account/chartboost_ad.h"
#include "game/account/migration_system.h"
#include "game/app/app_delegate.h"
#include "game/app/loading_scene.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_configs.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/ui/message_popup.h"
#include "game/fight/online/fight_system.h"
#include "game/legacy_clans/clan_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/quest_system.h"
#include "game/social/league_system.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/dungeons/dungeon_system.h"
#include "game/world/map/top_bar.h"
#include "game/world/raid/raid_system.h"
#include "game/world/tutorial/tutorial_panel.h"
#include "game/world/tutorial/tutorial_system.h"

namespace gallery {

namespace {

namespace fs = std::filesystem;

// Folders of the gallery fixtures that the options' own search paths already cover.
const std::set<std::string> kOptionFolders = {"common", "en", "fa"};
// The skeletons of the start-up scenes.
const char* const kSkeletonFolder = "game/startup/common";
// Subsystems whose unit-test fixtures (tests/fixtures/game/<subsystem>) hold the sheets of their
// screens; the gallery finds them there after its own.
const char* const kSubsystems[] = {"roosters", "fight", "world",   "shop",
                                   "social",   "clans", "account", "legacy_clans"};
// Lies under the test's writable folder; writeMergedStrings fills it and setUpIn makes it the
// first search path.
const char* const kMergedStringsFolder = "gallery_strings";
// The server's switch of localized digits (configuration 67) among its access switches.
constexpr unsigned kLocalDigitsSwitch = 67 - 48;
// The device time of every case: 31 December 2026, 12:00 UTC.
constexpr int64_t kGalleryNow = 1798718400;

// Sub-folders of the gallery fixtures that hold a subsystem's files, sorted.
std::vector<fs::path> subsystemFolders() {
    // The order of a directory iterator is unspecified. Sorting fixes which folder wins when two
    // hold the same file or string key, and so keeps the pictures the same on every machine.
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(testing_support::fixturePath("gallery"))) {
        if (entry.is_directory() && !kOptionFolders.count(entry.path().filename().string())) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace

void GalleryTest::setUpIn(const std::string& languageCode) {
    _language = languageCode;
    // Also done in TearDown, but other tests in the same process may have left singletons behind.
    resetGallerySingletons();
    ServicesTest::SetUp();
    // Pictures must not change with the time they are taken at, nor with the machine's zone.
    engine::Clock::setFixedSeconds(kGalleryNow);
    setenv("TZ", "UTC", 1);
    // Makes the C library read the TZ value just set.
    tzset();

    auto* view = engine::GLView::create("gallery");
    view->setFrameSize(Galdora::AppDelegate::kFrameWidth, Galdora::AppDelegate::kFrameHeight);
    // FIXED_WIDTH keeps the design width and lets the design height follow from the frame's shape.
    view->setDesignResolutionSize(Galdora::AppDelegate::kDesignWidth,
                                  Galdora::AppDelegate::kDesignHeight,
                                  engine::ResolutionPolicy::FIXED_WIDTH);
    auto* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setContentScaleFactor(Galdora::AppDelegate::contentScaleFactor());

    // The application's start-up wiring, then the device and its language.
    Galdora::AppDelegate::installHooks();
    // Set after installHooks, so that these two hold whatever it installs. Both capture this, so
    // they must not be called once the test object is gone.
    Galdora::CoreHooks::get().showError = [this](const std::string& text) {
        errors.push_back(text);
    };
    Galdora::CoreHooks::get().deviceLanguage = [this] { return _language; };
    engine::KeyValueStore::getInstance()->setStringForKey("selected_language", _language);
    // Numbered ids instead of random ones, so that a screen showing an id looks the same in every
    // run.
    for (int i = 1; i <= 20; ++i) {
        ServicesTest::host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                                      "gallery-guid-" + std::to_string(i));
    }
    ServicesTest::host->addAnswer(engine::PLATFORM_LINK_CLASS, "getDeviceInfo",
                                  std::string("gallery phone"));

    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(testing_support::fixturePath("gallery"));
    // The merged table has to be on disk, and its folder in the search paths, before loadInfo
    // runs.
    writeMergedStrings();
    files->setSearchPaths({writable.str() + kMergedStringsFolder});
    Galdora::GameOptions::loadInfo();
    // Added after loadInfo, so the search goes through the merged strings and the options' own
    // folders first, then the gallery's subsystem folders, the unit-test fixtures and last the
    // skeletons. A file found early hides one of the same name further on.
    for (const fs::path& folder : subsystemFolders()) {
        files->addSearchPath(folder.string());
    }
    for (const char* subsystem : kSubsystems) {
        const std::string folder = testing_support::fixturePath(std::string("game/") + subsystem);
        // A subsystem without a fixture folder is passed over.
        if (fs::is_directory(folder)) {
            files->addSearchPath(folder);
        }
    }
    files->addSearchPath(testing_support::fixturePath(kSkeletonFolder));
    loadConfig();

    auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
    // A request no case has scripted stays open instead of failing, and can then be counted as
    // unanswered.
    scripted->setDefaultReply(engine::ScriptedHttpTransport::Reply::held());
    // The client takes ownership in the next line, so the plain pointer is kept first. It is valid
    // until TearDown destroys the client.
    _http = scripted.get();
    engine::HttpClient::getInstance()->setTransport(std::move(scripted));
    auto socketTransport = std::make_unique<engine::ScriptedSocketIOTransport>();
    _sockets = socketTransport.get();
    engine::SocketIO::getInstance()->setTransport(std::move(socketTransport));

    // Needs the search paths, the configuration and the transports from above.
    signIn();
    director->runWithScene(engine::Scene::create());
    // One frame, so that a case starts with the empty scene already running; scene() and screen()
    // depend on it.
    _frames.tick();
}

void GalleryTest::TearDown() {
    // Destroying the two clients also frees the transports they own, so the plain pointers are
    // cleared straight after.
    engine::HttpClient::destroyInstance();
    engine::SocketIO::destroyInstance();
    _http = nullptr;
    _sockets = nullptr;
    // Lets go of the screen while the base class's services are still there.
    _screen = nullptr;
    ServicesTest::TearDown();
    resetGallerySingletons();
    // Last, so that objects kept alive only by the pool go after the singletons have dropped their
    // own references.
    engine::AutoreleasePool::getInstance()->drain();
}

// Runs before a session and after it, so every call here must also work when its object was never
// made. Game state that a case can change and a screen can show belongs in this list; left out, it
// carries over into the next case's picture.
void GalleryTest::resetGallerySingletons() {
    Galdora::ScreenOpeners::reset();
    Galdora::ShopSystem::destroyInstance();
    Galdora::InventorySystem::destroyInstance();
    Galdora::RoosterSystem::destroyInstance();
    Galdora::TrainingSystem::destroyInstance();
    Galdora::PurchaseManager::destroyInstance();
    Galdora::MigrationSystem::destroyInstance();
    Galdora::ChartboostAd::destroyInstance();
    Galdora::TopBar::purge();
    Galdora::ChestSystem::destroyInstance();
    Galdora::LeagueSystem::destroyInstance();
    // Purged through its instance, which this call may create, where most others are destroyed.
    Galdora::ClanSystem::getInstance()->purge();
    Galdora::CampaignSystem::destroyInstance();
    Galdora::DungeonSystem::destroyInstance();
    Galdora::ErrorCache::destroyInstance();
    Galdora::RequestHooks::reset();
    Galdora::LoadingScene::resetFailedUpdateCount();
    Galdora::MessagePopup::messagesCount = 0;
    engine::TextureCache::destroyInstance();
    Galdora::TutorialSystem::destroyInstance();
    Galdora::TutorialPanel::purge();
    Galdora::DailyLoginSystem::destroyInstance();
    Galdora::QuestSystem::destroyInstance();
    Galdora::LiveOpsSystem::destroyInstance();
    Galdora::GDClanSystem::destroyInstance();
    Galdora::LeagueSystem::destroyInstance();
    Galdora::FightSystem::destroyInstance();
    Galdora::PiggyBankManager::destroyInstance();
    Galdora::RaidSystem::destroyInstance();
    Galdora::LeagueSystem::destroyInstance();
    Galdora::GDClanSystem::destroyInstance();
}

// Joins the gallery's string table with those of the subsystem folders into one file for the
// session's language. The first table to hold a key wins: a key in both the gallery's table and a
// subsystem's keeps the gallery's text.
void GalleryTest::writeMergedStrings() {
    const std::string file = "strings_" + _language + ".json";
    std::vector<fs::path> tables = {fs::path(testing_support::fixturePath("gallery")) / file};
    for (const fs::path& folder : subsystemFolders()) {
        // Subsystem tables are optional. The gallery's own goes in unchecked, so that its absence
        // is noticed below.
        if (fs::exists(folder / file)) {
            tables.push_back(folder / file);
        }
    }
    rapidjson::Document merged(rapidjson::kObjectType);
    for (const fs::path& table : tables) {
        rapidjson::Document part =
            parse(engine::FileUtils::getInstance()->getStringFromFile(table.string()));
        if (!part.IsObject()) {
            // Fails the test but carries on, so one run names every bad table.
            ADD_FAILURE() << table << " is no string table";
            continue;
        }
        for (auto& member : part.GetObject()) {
            // AddMember does not look for duplicates; without this test a key could stand twice in
            // the merged object.
            if (!merged.HasMember(member.name)) {
                if (member.value.IsString()) {
                    // Only texts go into the table kept in memory, while the merged file takes
                    // values of any type.
                    _table[member.name.GetString()] = member.value.GetString();
                }
                // Name and value are copied into the merged document's allocator, because part and
                // its memory end with this turn of the loop.
                merged.AddMember(rapidjson::Value(member.name, merged.GetAllocator()),
                                 rapidjson::Value(member.value, merged.GetAllocator()),
                                 merged.GetAllocator());
            }
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    merged.Accept(writer);
    const fs::path folder = writable.path() / kMergedStringsFolder;
    fs::create_directories(folder);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(buffer.GetString(),
                                                                    (folder / file).string()));
}

void GalleryTest::signIn() {
    // As the loading scene does with the two start-up replies.
    rapidjson::Document baseInfo = ServicesTest::fixture("roosters/base_info.json");
    // Localized digits allowed: "fa" screens show Persian digits, all by the one rule of the
    // core's labels.
    rapidjson::Value& switches = baseInfo["data"]["config"]["gameAccessVersion"];
    // Guards the index below: switch 67 sits at 67 - 48 = 19, so the list needs at least 20
    // entries.
    ASSERT_TRUE(switches.IsArray() && switches.Size() > kLocalDigitsSwitch);
    switches[kLocalDigitsSwitch] = 1;
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(baseInfo));
    Galdora::GameOptions::getInstance()->loadUserOptions();
    rapidjson::Document login = ServicesTest::fixture("roosters/login.json");
    ASSERT_TRUE(Galdora::UserSystem::getInstance()->init(login["data"]));
    Galdora::RoosterSystem::getInstance()->addUserRoostersDataArray(login["data"]);
    // Set last, once the user's data and roosters are in place.
    Galdora::UserSystem::getInstance()->loaded = true;
}

engine::Scene* GalleryTest::scene() {
    return engine::Director::getInstance()->getRunningScene();
}

const std::string& GalleryTest::baseUrl() const {
    return Galdora::GameOptions::getInstance()->getServerBaseAddress();
}

// Reads from the gallery's fixtures and hides the base class's function of the same name, which is
// why signIn writes ServicesTest::fixture in full.
rapidjson::Document GalleryTest::fixture(const std::string& relativePath) {
    return parse(engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath("gallery/" + relativePath)));
}

void GalleryTest::runFrames(int count) {
    _frames.runFrames(count);
}

Galdora::LayerExtension* GalleryTest::screen() {
    // A new screen is made on first use, and again when the old one was removed or another scene
    // now runs, since its parent is then no longer scene().
    if (!_screen || _screen->getParent() != scene()) {
        _screen = Galdora::LayerExtension::create();
        scene()->addChild(_screen.get());
    }
    return _screen.get();
}

engine::Node* GalleryTest::pushPopup(Galdora::LayerExtension* popup) {
    // Null passes straight through, so a popup that could not be created ends as a null build in
    // the report and not as a crash here.
    if (popup) {
        screen()->pushPopup(popup);
    }
    return popup;
}

void GalleryTest::openEveryAccessSwitch() {
    rapidjson::Document reply = core_test::CoreTest::fixture("base_info_config.json");
    rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
    // Empties the fixture's list, so that the positions start again at 0. Switch 48 lands at index
    // 0 and switch 88 at index 40, 41 in all, each turned on.
    versions.SetArray();
    for (int i = 48; i <= 88; ++i) {
        versions.PushBack(1, reply.GetAllocator());
    }
    ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
}

void GalleryTest::startBuild() {
    // Names missed during the set-up must not be blamed on the case, so call this directly before
    // its build.
    engine::SpriteFrameCache::getInstance()->clearMissedFrameNames();
    engine::TextureCache::getInstance()->clearMissedFiles();
    _keysBeforeBuild.clear();
    for (const auto& [key, text] : Galdora::GameOptions::getInstance()->getLocalizedStrings()) {
        // Later checks can tell from these which keys entered the string map after this point.
        _keysBeforeBuild.insert(key);
    }
    // The queue is counted and not emptied; records beyond this number came with the build.
    _errorRecordsBeforeBuild = Galdora::ErrorCache::getInstance()->getQueue().size();
    errors.clear();
}

void GalleryTest::watchErrorsAfterBuild() {
    // Wraps whichever hook is in place after the build, perhaps one the case set itself, so that
    // its errors are recorded and still shown. The old hook is copied into the lambda before the
    // assignment; reading it at call time would make the lambda call itself without end.
    Galdora::CoreHooks::get().showError =
        [this, shown = Galdora::CoreHooks::get().showError](const std::string& text) {
            errors.push_back(text);
            shown(text);
        };
}

}  // namespace gallery
