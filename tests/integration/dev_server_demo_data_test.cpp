// The demo data folder (data/demo) read by the game's and the engine's own readers: options
// that reach the dev server, the texts and sheet frames of the start-up screens in both
// languages, credits, and skeletons that carry every body part and armour piece the dev
// server's data names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/skeleton_atlas.h"
#include "engine/media/skeleton_data.h"
#include "engine/net/assets_manifest.h"
#include "game/core/data/core_test.h"
#include "game/core/data/game_helpers.h"
#include "game/roosters/rooster_system.h"
#include "integration/dev_server_test_support.h"

namespace {

using dev_server_testing::kDemoDir;
using dev_server_testing::parseJson;
using dev_server_testing::readText;
using Galdora::GameOptions;

// Localization keys of the logo, loading, language-change and credits screens, the system
// popups and the request layer's errors.
const char* const kStartupKeys[] = {
    "RETRY",
    "NETWORK_HOST_UNAVAILABLE",
    "NETWORK_AUTH",
    "NETWORK_INTERNAL",
    "NETWORK_UNKNOWN",
    "NETWORK_ERROR_MAINTENANCE_MODE",
    "NETWORK_ERROR_INVALID_CLIENT_VERSION",
    "MAINTENANCE_TITLE",
    "NETWORK_ERROR_MAINTENACE_MODE",
    "OK",
    "RATING_GAME",
    "RATING_GAME_TEXT",
    "RATING_LOWER",
    "FORCE_UPDATE_TITLE",
    "FORCE_UPDATE_TEXT",
    "FORCE_UPDATE_BUTTON",
    "CHANGE_LANGUAGE",
    "ARE_YOU_SURE",
    "LANGUAGE_en",
    "LANGUAGE_fa",
    "YES",
    "NO",
    "GAME_ACCESS",
};

// Sheets those screens load and the frames they take from them.
const std::pair<const char*, const char*> kStartupFrames[] = {
    {"LogoScene", "LOGOSCENE_Velmont.png"},
    {"SplashScene", "SS_Logo.png"},
    {"SplashScene", "SS_LoadingBarSlot.png"},
    {"SplashScene", "SS_DownloadBar.png"},
    {"Buttons", "BUTTON_N1.png"},
    {"Buttons", "BUTTON_N2.png"},
    {"Loading", "LWait.png"},
    {"Loading", "LOADING_PurchaseInProgress.png"},
    {"CommonAssets", "9Slice2.png"},
    {"CommonAssets", "Title_Header.png"},
    {"CommonAssets", "CloseBigIcon.png"},
    {"CommonAssets", "Language_background.png"},
    {"SharedPopup", "SP_Container.png"},
    {"MessagePopup", "MP_Background.png"},
};

// The core singletons reset around each test, with the demo folder as the resource root and
// its build settings.
class DemoDataTest : public core_test::CoreTest {
  protected:
    // The base set-up runs first, so the root path, scale factor and settings stored here come
    // after its reset of the singletons. A failed settings load ends the set-up and GoogleTest
    // then skips the test body, so no test runs on half-loaded settings.
    void SetUp() override {
        CoreTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(kDemoDir);
        // The float literal keeps the fraction: 32.0f / 15 is about 2.133, while the integer
        // division 32 / 15 would give 2.
        engine::Director::getInstance()->setContentScaleFactor(32.0f / 15);
        ASSERT_TRUE(
            Galdora::BuildSettings::getInstance()->loadFromFile(kDemoDir + "/build_settings.json"));
    }
    void TearDown() override {
        Galdora::RoosterSystem::destroyInstance();
        CoreTest::TearDown();
    }
    // The start-up load of the options with the language chosen.
    static GameOptions* load(const std::string& language) {
        // The order matters: the old options go first, the language key is stored next, and
        // loadInfo then reads it. One test calls this twice, so without the purge the second
        // language could meet the first one's options. Take the returned pointer anew after each
        // call.
        GameOptions::purgeGameOptions();
        engine::KeyValueStore::getInstance()->setStringForKey("selected_language", language);
        GameOptions::loadInfo();
        return GameOptions::getInstance();
    }
};

TEST_F(DemoDataTest, TheOptionsReachTheDevServerAtItsDefaultAddress) {
    GameOptions* options = load("en");
    EXPECT_EQ(options->getServerBaseAddress(), "http://127.0.0.1:8585/api/v1");
    // The vectors are compared element by element, so a third language fails here, and so does
    // Persian standing before English.
    EXPECT_EQ(
        options->getAllowedLanguages(),
        (std::vector<Galdora::Language>{Galdora::Language::English, Galdora::Language::Persian}));
    for (const char* api : {"game_baseinfo", "player_login"}) {
        EXPECT_EQ(options->getServerApisData(api).type, "post") << api;
    }
    const auto manifest = engine::AssetsManifest::parse(readText(
        engine::FileUtils::getInstance()->fullPathForFilename("manifests/project.manifest")));
    ASSERT_TRUE(manifest);
    // Both addresses share host and port with the API base address above but stand outside its
    // /api/v1 prefix. Changing the default port therefore means changing the options and the
    // manifest together.
    EXPECT_EQ(manifest->getManifestFileUrl(), "http://127.0.0.1:8585/manifests/project.manifest");
    EXPECT_EQ(manifest->getPackageUrl(), "http://127.0.0.1:8585/assets/");
}

// The demo's build settings are the repository's placeholders with the private-network servers
// on this machine, so a key added to the settings reaches the demo too.
TEST_F(DemoDataTest, TheBuildSettingsDifferFromThePlaceholdersOnlyInThePrivateHosts) {
    // The expected document is built from the repository's file, two folders above data/demo, by
    // replacing just the two private hosts. Nothing else is listed here, so a new key needs no
    // change to this test, only to both files.
    rapidjson::Document expected =
        parseJson(readText(kDemoDir + "/../../config/build_settings.json"));
    ASSERT_TRUE(expected.IsObject());
    for (const char* host : {"private1", "private2"}) {
        // Given a string literal, SetString keeps a pointer to it and needs no allocator. Both
        // hosts must already exist in the settings: operator[] on a missing key trips an assertion
        // inside rapidjson.
        expected["serverHosts"][host].SetString("127.0.0.1");
    }
    // rapidjson compares objects by key, so the order of members may differ between the files,
    // while an extra, missing or changed value fails.
    EXPECT_TRUE(parseJson(readText(kDemoDir + "/build_settings.json")) == expected);
}

TEST_F(DemoDataTest, EachLanguageHasTheTextsFramesAndCreditsOfTheStartUpScreens) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string language : {"en", "fa"}) {
        GameOptions* options = load(language);
        // Fatal, because with another language active each check below would read the wrong texts
        // and blame the wrong language.
        ASSERT_EQ(options->getCurrentLanguageCode(), language);
        for (const char* key : kStartupKeys) {
            EXPECT_FALSE(options->getLocalizedString(std::string(key)).empty())
                << language << " " << key;
        }
        // Frames are cached by name alone, so those left from the English sheets would satisfy the
        // Persian checks even if a Persian sheet lacked them.
        frames->removeSpriteFrames();
        for (const auto& [sheet, frame] : kStartupFrames) {
            Galdora::GameHelpers::addLocalizedSpriteFrames(sheet);
            EXPECT_TRUE(frames->hasSpriteFrame(frame)) << language << " " << sheet << " " << frame;
        }
        const std::string credits =
            engine::FileUtils::getInstance()->getStringFromFile("credits_" + language + ".txt");
        // More than five line breaks are asked for: a file of six lines whose last one is
        // unterminated has five and fails.
        EXPECT_GT(std::count(credits.begin(), credits.end(), '\n'), 5) << language;
    }
}

TEST_F(DemoDataTest, SkeletonsCarryEveryBodyPartAndArmourOfTheData) {
    load("en");
    auto* files = engine::FileUtils::getInstance();
    // The atlas comes first because the skeleton is loaded against it by reference. Both results
    // are asserted before use, as each is dereferenced further on.
    const auto atlas =
        engine::SkeletonAtlas::load(files->fullPathForFilename("Splash/skeleton.atlas"));
    ASSERT_TRUE(atlas);
    const auto splash =
        engine::SkeletonData::load(files->fullPathForFilename("Splash/skeleton.json"), *atlas);
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->findAnimation("animation"));

    auto* roosters = Galdora::RoosterSystem::getInstance();
    ASSERT_TRUE(roosters->init());
    EXPECT_NE(roosters->getBodyPartsData(), nullptr);
    // The two data sets live in different places: the body parts are found under the demo resource
    // root, the armours in the dev server's own data folder, which is read by its direct path.
    const auto bodyParts = parseJson(files->getStringFromFile("roosters/body_parts_data.json"));
    const auto baseInfo =
        parseJson(readText(dev_server_testing::kServerDataDir + "/base_info.json"));
    ASSERT_TRUE(bodyParts.IsObject() && baseInfo.IsObject());
    for (int race = 1; race <= 4; ++race) {
        const std::string prefix = std::to_string(race) + "/";
        // A race's skeleton has to be loaded before it can be fetched, and the fetched pointer is
        // dereferenced at once, so a failed load ends the test.
        ASSERT_TRUE(roosters->loadSkeletonData(race)) << race;
        const auto skeleton = roosters->getSkeletonData(race);
        for (const char* animation : {"Idle", "Start", "Defense"}) {
            EXPECT_TRUE(skeleton->findAnimation(animation)) << race << " " << animation;
        }
        // Attachment names in the skeleton start with the race number, so for race 2 the
        // attachment "x-3" is looked up as "2/x-3". A negative slot index stops the && before it
        // can reach findAttachment.
        const auto has = [&](const std::string& slot, const std::string& attachment) {
            const int index = skeleton->findSlotIndex(slot);
            return index >= 0 && skeleton->findAttachment(index, prefix + attachment);
        };
        // Body slot entries: [colours, part ids, skeleton slot names, tint flag].
        for (const auto& entry : bodyParts["race"][std::to_string(race).c_str()].GetObject()) {
            // Each slot is paired with each part id, so an entry with two slots and three ids asks
            // for six attachments, each named by slot, dash and id.
            for (const auto& slot : entry.value[2].GetArray()) {
                for (const auto& part : entry.value[1].GetArray()) {
                    const std::string name =
                        std::string(slot.GetString()) + "-" + std::to_string(part.GetInt());
                    EXPECT_TRUE(has(slot.GetString(), name)) << prefix << name;
                }
            }
        }
        for (const auto& armour : baseInfo["armors"].GetArray()) {
            // An armour without "sr", or with 0, fits every race; otherwise it is meant for that
            // race alone. With "sr" 2 its parts are looked up only in the second pass of the race
            // loop.
            const bool forRace = !armour.HasMember("sr") || armour["sr"].GetInt() == 0 ||
                                 armour["sr"].GetInt() == race;
            // "ap" maps a slot name to an attachment name without the race prefix, which the
            // lookup adds. For an armour of another race the condition is already true and the
            // skeleton is not searched.
            for (const auto& pair : armour["ap"].GetObject()) {
                EXPECT_TRUE(!forRace || has(pair.name.GetString(), pair.value.GetString()))
                    << prefix << pair.value.GetString() << " of " << armour["n"].GetString();
            }
        }
    }
}

}  // namespace
