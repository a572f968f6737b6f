#pragma once

#include "game/core/services/services_test.h"
#include "game/legacy_clans/clan_system.h"

namespace legacy_clans_test {

// The services fixture with the older clans' fixtures (tests/fixtures/game/legacy_clans: the
// "Clan" sheet, string tables, replies) as the resource root, "en" options and no membership.
class LegacyClansTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            testing_support::fixturePath("game/legacy_clans"));
        loadOptions("en");
        Galdora::ClanSystem::getInstance()->purge();
    }
    void TearDown() override {
        Galdora::ClanSystem::getInstance()->purge();
        ServicesTest::TearDown();
    }
};

}  // namespace legacy_clans_test
