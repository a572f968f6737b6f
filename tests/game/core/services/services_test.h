#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "engine/events/notification_center.h"
#include "engine/host/host_link.h"
#include "engine/host/recording_host_backend.h"
#include "engine/media/audio_engine.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "game/core/data/core_test.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"

namespace services_test {

// The core fixture plus the services' singletons, all fresh around each test: a recording host,
// the audio recorder, the session, the badges, the neighbour hooks, the analytics recorders, a
// real clock and the Mersenne source. Resources come from tests/fixtures/game/services.
class ServicesTest : public core_test::CoreTest {
  protected:
    void SetUp() override {
        resetServices();
        core_test::CoreTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            testing_support::fixturePath("game/services"));
        host = &engine::HostLink::getInstance()->setBackend(
            std::make_unique<engine::RecordingHostBackend>());
    }
    void TearDown() override {
        core_test::CoreTest::TearDown();
        resetServices();
    }

    static void resetServices() {
        engine::HostLink::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::NotificationCenter::destroyInstance();
        engine::Clock::useRealTime();
        engine::Random::setSource(nullptr);
        Galdora::SoundManager::reset();
        Galdora::PlatformBridge::resetPurchaseReports();
        Galdora::UserSystem::destroyInstance();
        Galdora::NotificationSystem::getInstance()->purge();
        Galdora::ServiceHooks::reset();
        Galdora::AnalyticsWrapper::reset();
        Galdora::AttributionService::destroyInstance();
        Galdora::AnalyticsService::destroyInstance();
    }

    // Fresh options in the language code, with the flavour ("iran" is flavour 1) and the
    // "udid" option given; the digits of the fixture string tables are recognisable.
    static void loadOptions(const std::string& language, const std::string& flavor = "global",
                            const std::string& udid = "auto") {
        engine::KeyValueStore::getInstance()->setStringForKey("selected_language", language);
        Galdora::GameOptions::purgeGameOptions();
        Galdora::GameOptions::getInstance()->init(
            parse(R"({"minServerVersion": 7, "flavor": ")" + flavor +
                  R"(", "language": ["fa", "en", "tr", "ar"], "udid": ")" + udid +
                  R"(", "market": "googleplay"})"));
    }

    // Applies the fixture server configuration, with the given members of its "config"
    // replaced by integers.
    static void loadConfig(const std::map<std::string, int>& integers = {}) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& config = reply["config"];
        for (const auto& [key, value] : integers) {
            config.RemoveMember(key.c_str());
            config.AddMember(rapidjson::Value(key.c_str(), reply.GetAllocator()),
                             rapidjson::Value(value), reply.GetAllocator());
        }
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply))
            << Galdora::GameConfigs::getInstance()->getLastReadFailure();
    }

    engine::RecordingHostBackend* host = nullptr;
};

}  // namespace services_test
