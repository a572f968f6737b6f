/*
 * Drives one whole session through the user storage: a login fills the linked systems, a server
 * configuration changes the level table, and a logout empties them. The catalogue has to be loaded
 * first, and the hooks that link the systems are installed by the base fixture's SetUp.
 */
#include "game/roosters/rooster_services.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "game/core/data/game_configs.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_data_storage.h"
#include "roosters_test.h"

namespace {

class RoosterServicesTest : public roosters_test::RoostersTest {};

TEST_F(RoosterServicesTest, TheSessionFillsAndEmptiesTheRoosterSystems) {
    loadCatalogue();
    const rapidjson::Document login = roosterFixture("login.json");
    ASSERT_TRUE(user()->init(login["data"]));
    // Inventory and gym are never filled directly here, so their values below depend on the
    // session hooks having passed the login on.
    ASSERT_TRUE(roosters()->addUserRoostersDataArray(login["data"]));
    EXPECT_EQ(inventory()->getRecords().size(), 3u);
    EXPECT_EQ(training()->getCurrentRoomId(), 2);
    EXPECT_EQ(training()->getTrainingRoomXp(), 340);
    EXPECT_EQ(roosters()->getDefaultRoosterData()->getId(), 4294967338);
    EXPECT_EQ(Galdora::ServiceHooks::get().maxRoosterLevel(), 7);
    EXPECT_EQ(Galdora::ServiceHooks::get().cardRarityOfItem(105), 4);
    EXPECT_FALSE(Galdora::ServiceHooks::get().cardRarityOfItem(999).has_value());

    ASSERT_TRUE(
        Galdora::GameConfigs::getInstance()->initFromServer(fixture("base_info_config.json")));
    EXPECT_EQ(roosters()->getRoosterLevelXp(2), 50) << "the configuration's rooster levels";

    // One static call has to reach shop, inventory, roosters and gym, though the test purges none
    // of them itself.
    Galdora::UserDataStorage::onLogout();
    EXPECT_FALSE(shop()->isInitialised());
    EXPECT_TRUE(shop()->getAllItems().empty());
    EXPECT_TRUE(inventory()->getRecords().empty());
    EXPECT_EQ(roosters()->getUserRoostersDataSize(), 0);
    EXPECT_EQ(training()->getCurrentRoomId(), 0);
    EXPECT_EQ(training()->getRoomSize(), 0);
}

}  // namespace
