#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/shop_system.h"
#include "support/temp_dir.h"

namespace core_test {

// Fresh singletons around each test (options, configuration, settings, store, files, hooks,
// sprite frames, director): a temporary writable directory, the game fixtures as
// the resource root, the fixture build settings, and error toasts collected in errors.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.str());
        files->setDefaultResourceRootPath(testing_support::fixturePath("game"));
        ASSERT_TRUE(Galdora::BuildSettings::getInstance()->loadFromFile(
            testing_support::fixturePath("game/build_settings.json")));
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        // A cache write of this test ends in this test, its tag in this test's store.
        Galdora::ShopSystem::waitForCacheWrites();
        Galdora::GameOptions::purgeGameOptions();
        Galdora::GameConfigs::destroyInstance();
        Galdora::BuildSettings::destroyInstance();
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::destroyInstance();
        Galdora::CoreHooks::reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    static rapidjson::Document parse(const std::string& json) {
        rapidjson::Document document;
        EXPECT_TRUE(Galdora::ParserHelper::parseDocument(json, document)) << json;
        return document;
    }
    static rapidjson::Document fixture(const std::string& name) {
        return parse(engine::FileUtils::getInstance()->getStringFromFile(
            testing_support::fixturePath("game/" + name)));
    }

    // The start-up load of the options on a device set to language.
    static void loadOptions(const std::string& deviceLanguage = "en") {
        Galdora::CoreHooks::get().deviceLanguage = [deviceLanguage] { return deviceLanguage; };
        Galdora::GameOptions::loadInfo();
    }

    testing_support::TempDir writable;
    std::vector<std::string> errors;
};

}  // namespace core_test
