#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/runtime/clock.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/services/services_test.h"
#include "game/core/services/user_system.h"
#include "game/social/league_system.h"

namespace social_test {

// The server clock's second in every social and clan test.
inline constexpr int64_t kNow = 1'700'000'000;
// The logged-in player: an id beyond 32 bits.
inline constexpr int64_t kPlayerId = 4'294'967'303;

// The services fixture with the social strings in English, the clock fixed at kNow, a
// logged-in player and fresh league and clan systems.
class SocialTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            testing_support::fixturePath("game/social"));
        loadOptions("en");
        engine::Clock::setFixedSeconds(kNow);
        Galdora::UserSystem* user = Galdora::UserSystem::getInstance();
        user->playerId = kPlayerId;
        user->playerIdText = std::to_string(kPlayerId);
        user->name = "Me";
        user->level = 9;
        Galdora::LeagueSystem::destroyInstance();
        Galdora::GDClanSystem::destroyInstance();
    }
    void TearDown() override {
        Galdora::LeagueSystem::destroyInstance();
        Galdora::GDClanSystem::destroyInstance();
        ServicesTest::TearDown();
    }
};

}  // namespace social_test
